# Bash completion for kolvex-cli: commands, their options, and file names
# narrowed to part files (*.ptz1) or archives (*.aiof) where one is expected;
# verify takes any file (a part, an archive or a checksum file).

# Adds the files matching a glob, and folders to descend into.
_kolvex_cli_files() {
  local glob=$1 cur=$2 line
  compopt -o filenames 2>/dev/null
  while IFS= read -r line; do COMPREPLY+=("$line"); done < <(compgen -d -- "$cur")
  if [[ -n $glob ]]; then
    while IFS= read -r line; do
      [[ -d $line ]] || COMPREPLY+=("$line")
    done < <(compgen -f -X "!$glob" -- "$cur")
  else
    while IFS= read -r line; do
      [[ -d $line ]] || COMPREPLY+=("$line")
    done < <(compgen -f -- "$cur")
  fi
}

_kolvex_cli() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
  COMPREPLY=()
  if ((COMP_CWORD == 1)); then
    COMPREPLY=($(compgen -W "split join pack restore list info verify --help --version" -- "$cur"))
    return
  fi
  local command=${COMP_WORDS[1]} options
  case $command in
    split) options="--parts --cut --max-size --checksum --quiet --help" ;;
    join) options="--manual --output --quiet --help" ;;
    pack) options="--checksum --quiet --help" ;;
    restore | verify) options="--quiet --help" ;;
    list | info) options="--help" ;;
    *) return ;;
  esac
  case $prev in
    --parts)
      COMPREPLY=($(compgen -W "2 3 4 5 6 7" -- "$cur"))
      return
      ;;
    --cut) return ;;
    --max-size)
      COMPREPLY=($(compgen -W "fat32" -- "$cur"))
      return
      ;;
    --output)
      _kolvex_cli_files "" "$cur"
      return
      ;;
  esac

  # Which name this word is: options and their values do not count.
  local i word position=0 ended=0 manual=0
  for ((i = 2; i < COMP_CWORD; i++)); do
    word=${COMP_WORDS[i]}
    if ((ended)) || [[ $word != -?* ]]; then
      ((position++))
    elif [[ $word == -- ]]; then
      ended=1
    elif [[ $word == --manual ]]; then
      manual=1
    elif [[ $word == --parts || $word == --cut || $word == --max-size || $word == --output ]]; then
      ((i++))
    fi
  done
  if ((!ended)) && [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
    return
  fi

  # Without --manual, join's second name is the joined file.
  ((manual)) && position=0
  case $command:$position in
    join:0 | info:*) _kolvex_cli_files "*.ptz1" "$cur" ;;
    pack:0 | restore:0 | list:*) _kolvex_cli_files "*.aiof" "$cur" ;;
    restore:1)
      compopt -o filenames 2>/dev/null
      COMPREPLY=($(compgen -d -- "$cur"))
      ;;
    *) _kolvex_cli_files "" "$cur" ;;
  esac
}

complete -F _kolvex_cli kolvex-cli
