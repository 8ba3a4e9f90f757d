; Kolvex's setup program for 64-bit Windows: installs for the current user,
; without administrator rights, and its uninstaller takes away everything it
; wrote. tools/windows/make-setup builds it with makensis and defines:
;   VERSION      the program's version, VERSION4 the same as four numbers;
;   STAGE        the folder of the files the zip holds, and STAGE_FILES an
;                include whose macros install and delete each of them;
;   ICONS        the folder of kolvex.ico and the file types' icons;
;   OUTFILE      the setup program to write.
; /S installs or uninstalls silently; /PATH adds the program's folder to the
; user's PATH in a silent install.

Unicode true
Target amd64-unicode
RequestExecutionLevel user
ManifestDPIAware true
SetCompressor /SOLID lzma

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include WinMessages.nsh
!include "${STAGE_FILES}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kolvex"
!define CLASSES "Software\Classes"
!define PART_TYPE "Kolvex.Part"
!define ARCHIVE_TYPE "Kolvex.Archive"
!define OPEN_COMMAND '"$INSTDIR\kolvex.exe" "%1"'
; Bits of the Windows API the script calls through the System plug-in.
!define SHCNE_ASSOCCHANGED 0x08000000
!define TH32CS_SNAPPROCESS 2
!define PROCESS_QUERY_LIMITED_INFORMATION 0x1000
!define REG_SZ 1
; Any type of value, left unexpanded.
!define RRF_RT_ANY_NOEXPAND 0x1000ffff
!define HKEY_CURRENT_USER 0x80000001

Name "Kolvex"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Kolvex"
; An update goes where the installed version is.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Kolvex ${VERSION}"

!define MUI_ICON "${ICONS}\kolvex.ico"
!define MUI_UNICON "${ICONS}\kolvex.ico"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\kolvex.exe"

!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

VIProductVersion "${VERSION4}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "ProductName" "Kolvex"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "FileDescription" "Установка Kolvex ${VERSION}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "LegalCopyright" "GNU GPL 3 или более поздняя"

; Sets $R0 to the name of a program of $INSTDIR that runs (kolvex.exe or
; kolvex-cli.exe), otherwise to "". Only a process of that very file counts: a
; copy started from elsewhere (the zip's) holds nothing of this folder.
!macro KOLVEX_RUNS un
Function ${un}KolvexRuns
  Push $1
  Push $2
  Push $3
  Push $4
  Push $5
  Push $6
  StrCpy $R0 ""
  System::Call 'kernel32::CreateToolhelp32Snapshot(i ${TH32CS_SNAPPROCESS}, i 0) p .r1'
  ${If} $1 P<> -1
    ; PROCESSENTRY32W: its size, the process's id and, at the end, its file name.
    System::Call '*(&l4, i, i, &v4, p, i, i, i, i, i, &w260, &v4) p .r2'
    System::Call 'kernel32::Process32FirstW(p r1, p r2) i .r3'
    ${DoWhile} $3 <> 0
      System::Call '*$2(i, i, i .r4, &v4, p, i, i, i, i, i, &w260 .r5)'
      ${If} $5 == "kolvex.exe"
      ${OrIf} $5 == "kolvex-cli.exe"
        System::Call 'kernel32::OpenProcess(i ${PROCESS_QUERY_LIMITED_INFORMATION}, i 0, i r4) p .r6'
        ${If} $6 P<> 0
          System::Call 'kernel32::QueryFullProcessImageNameW(p r6, i 0, w .r3, *i ${NSIS_MAX_STRLEN})'
          System::Call 'kernel32::CloseHandle(p r6)'
          ${If} $3 == "$INSTDIR\$5"
            StrCpy $R0 $5
          ${EndIf}
        ${EndIf}
      ${EndIf}
      System::Call 'kernel32::Process32NextW(p r1, p r2) i .r3'
    ${Loop}
    System::Free $2
    System::Call 'kernel32::CloseHandle(p r1)'
  ${EndIf}
  Pop $6
  Pop $5
  Pop $4
  Pop $3
  Pop $2
  Pop $1
FunctionEnd

; Replacing or removing the files of a running program would leave it without
; them, so both wait until it is closed; a silent run gives up at once with
; error level 2.
Function ${un}WaitForKolvexClosed
  again:
  Call ${un}KolvexRuns
  ${If} $R0 != ""
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
      "Из папки $INSTDIR запущен $R0. Закройте его и нажмите «Повторить»." \
      /SD IDCANCEL IDRETRY again
    SetErrorLevel 2
    Quit
  ${EndIf}
FunctionEnd
!macroend
!insertmacro KOLVEX_RUNS ""
!insertmacro KOLVEX_RUNS "un."

; The user's PATH (HKCU\Environment), entries separated by ";".
!macro USER_PATH un
; Reads it into $R0 and its type into $R1 (0 when there is none). $R2 is 0
; when it is longer than an NSIS string: cut short and written back, it would
; lose entries, so such a one is left alone.
Function ${un}ReadUserPath
  Push $0
  Push $1
  StrCpy $R0 ""
  StrCpy $R2 1
  System::Call 'advapi32::RegGetValueW(p ${HKEY_CURRENT_USER}, w "Environment", w "Path", \
    i ${RRF_RT_ANY_NOEXPAND}, *i .R1, p 0, *i .r1) i .r0'
  ${If} $0 <> 0
    StrCpy $R1 0
  ${Else}
    IntOp $1 $1 / 2  ; bytes of UTF-16 with the closing zero
    ${If} $1 > ${NSIS_MAX_STRLEN}
      StrCpy $R2 0
    ${Else}
      ReadRegStr $R0 HKCU "Environment" "Path"
    ${EndIf}
  ${EndIf}
  Pop $1
  Pop $0
FunctionEnd

; Writes $R0 back as the user's PATH, of its earlier type $R1, and tells the
; running programs (Explorer above all) that the environment changed.
Function ${un}WriteUserPath
  ${If} $R0 == ""
    DeleteRegValue HKCU "Environment" "Path"
  ${ElseIf} $R1 = ${REG_SZ}
    WriteRegStr HKCU "Environment" "Path" $R0
  ${Else}
    WriteRegExpandStr HKCU "Environment" "Path" $R0
  ${EndIf}
  SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=500
FunctionEnd

; Takes every entry naming $INSTDIR out of $R0, keeping the others as they
; stand, and sets $R3 to 1 when there was one.
Function ${un}TakeInstDirOutOfPath
  Push $0
  Push $1
  Push $2
  Push $3
  Push $4
  StrCpy $R3 0
  StrCpy $0 $R0  ; the entries still to look at
  StrCpy $R0 ""
  StrCpy $4 0    ; whether an entry was kept yet
  ${Do}
    StrLen $3 $0
    StrCpy $1 0
    ${DoWhile} $1 < $3
      StrCpy $2 $0 1 $1
      ${IfThen} $2 == ";" ${|} ${Break} ${|}
      IntOp $1 $1 + 1
    ${Loop}
    ${If} $1 = 0
      StrCpy $2 ""
    ${Else}
      StrCpy $2 $0 $1
    ${EndIf}
    ${If} $2 == $INSTDIR
    ${OrIf} $2 == "$INSTDIR\"
      StrCpy $R3 1
    ${ElseIf} $4 = 0
      StrCpy $R0 $2
      StrCpy $4 1
    ${Else}
      StrCpy $R0 "$R0;$2"
    ${EndIf}
    ${IfThen} $1 >= $3 ${|} ${Break} ${|}
    IntOp $1 $1 + 1
    StrCpy $0 $0 "" $1
  ${Loop}
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Pop $0
FunctionEnd
!macroend
!insertmacro USER_PATH ""
!insertmacro USER_PATH "un."

Function AddToUserPath
  Call ReadUserPath
  ${If} $R2 = 1
    Push $R0
    Call TakeInstDirOutOfPath
    Pop $R0
    ${If} $R3 = 1
      Return  ; already there
    ${EndIf}
    ; Measured apart: a string made of both would be cut short already.
    StrLen $0 $R0
    StrLen $1 $INSTDIR
    IntOp $0 $0 + $1
    IntOp $0 $0 + 1  ; the ";" between
    ${If} $0 < ${NSIS_MAX_STRLEN}
      ; An entry goes after the last one, in the value's own way of ending.
      ${If} $R0 == ""
        StrCpy $R0 $INSTDIR
      ${Else}
        StrCpy $0 $R0 1 -1
        ${If} $0 == ";"
          StrCpy $R0 "$R0$INSTDIR;"
        ${Else}
          StrCpy $R0 "$R0;$INSTDIR"
        ${EndIf}
      ${EndIf}
      Call WriteUserPath
      Return
    ${EndIf}
  ${EndIf}
  MessageBox MB_OK|MB_ICONEXCLAMATION \
    "Переменная PATH слишком длинная, чтобы установка могла её изменить. Добавьте в неё папку $INSTDIR сами." \
    /SD IDOK
FunctionEnd

Function un.TakeOutOfUserPath
  Call un.ReadUserPath
  ${If} $R2 = 0
    MessageBox MB_OK|MB_ICONEXCLAMATION \
      "Переменная PATH слишком длинная, чтобы удаление могло её изменить. Удалите из неё папку $INSTDIR сами." \
      /SD IDOK
    Return
  ${EndIf}
  Call un.TakeInstDirOutOfPath
  ${If} $R3 = 1
    Call un.WriteUserPath
  ${EndIf}
FunctionEnd

; Whether $INSTDIR is in the user's PATH: an update keeps the choice made before.
Function InstDirInUserPath
  Call ReadUserPath
  Call TakeInstDirOutOfPath
FunctionEnd

; Tells Explorer that file types changed, so that it shows their new icons.
!macro NOTIFY_ASSOCIATIONS
  System::Call 'shell32::SHChangeNotify(i ${SHCNE_ASSOCCHANGED}, i 0, p 0, p 0)'
!macroend

; A file type: the extension names the type, the type its description, icon
; and the command that opens it.
!macro REGISTER_TYPE extension type description icon
  WriteRegStr HKCU "${CLASSES}\${extension}" "" "${type}"
  WriteRegStr HKCU "${CLASSES}\${extension}\OpenWithProgids" "${type}" ""
  WriteRegStr HKCU "${CLASSES}\${type}" "" "${description}"
  WriteRegStr HKCU "${CLASSES}\${type}\DefaultIcon" "" "$INSTDIR\${icon}"
  WriteRegStr HKCU "${CLASSES}\${type}\shell\open\command" "" '${OPEN_COMMAND}'
  WriteRegStr HKCU "${CLASSES}\Applications\kolvex.exe\SupportedTypes" "${extension}" ""
!macroend

; The extension's key may hold other programs' entries by now: only ours go.
!macro UNREGISTER_TYPE extension type
  DeleteRegKey HKCU "${CLASSES}\${type}"
  DeleteRegValue HKCU "${CLASSES}\${extension}\OpenWithProgids" "${type}"
  DeleteRegKey /ifempty HKCU "${CLASSES}\${extension}\OpenWithProgids"
  ReadRegStr $0 HKCU "${CLASSES}\${extension}" ""
  ${If} $0 == "${type}"
    DeleteRegValue HKCU "${CLASSES}\${extension}" ""
  ${EndIf}
  DeleteRegKey /ifempty HKCU "${CLASSES}\${extension}"
!macroend

Section "Kolvex" SectionProgram
  SectionIn RO
  Call WaitForKolvexClosed
  ; The installed version leaves by its own uninstaller, which knows its
  ; files: those this version no longer has do not stay behind, and one entry
  ; stays in the list of programs.
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
  ${AndIf} ${FileExists} "$0\uninstall.exe"
    ClearErrors
    ExecWait '"$0\uninstall.exe" /S _?=$0' $1
    ${If} ${Errors}
    ${OrIf} $1 <> 0
      MessageBox MB_OK|MB_ICONSTOP "Не удалось удалить прежнюю версию Kolvex из папки $0." /SD IDOK
      SetErrorLevel 2
      Quit
    ${EndIf}
    ; It ran in place, so it could not delete itself.
    Delete "$0\uninstall.exe"
    RMDir "$0"
  ${EndIf}

  SetOutPath $INSTDIR
  !insertmacro INSTALL_STAGE
  File "${ICONS}\kolvex-part.ico"
  File "${ICONS}\kolvex-archive.ico"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  SetShellVarContext current
  CreateShortcut "$SMPROGRAMS\Kolvex.lnk" "$INSTDIR\kolvex.exe" "" "" 0 SW_SHOWNORMAL "" \
    "Деление большого файла на части и сборка, упаковка папок в один файл"

  !insertmacro REGISTER_TYPE ".ptz1" "${PART_TYPE}" "Часть файла Kolvex" "kolvex-part.ico"
  !insertmacro REGISTER_TYPE ".aiof" "${ARCHIVE_TYPE}" "Архив Kolvex" "kolvex-archive.ico"
  ; "Open with" lists the program by this key.
  WriteRegStr HKCU "${CLASSES}\Applications\kolvex.exe" "FriendlyAppName" "Kolvex"
  WriteRegStr HKCU "${CLASSES}\Applications\kolvex.exe\shell\open\command" "" '${OPEN_COMMAND}'
  !insertmacro NOTIFY_ASSOCIATIONS

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Kolvex"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Kolvex developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\kolvex.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section /o "Добавить в PATH" SectionPath
  Call AddToUserPath
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SectionProgram} \
    "kolvex.exe и kolvex-cli.exe, ярлык в меню «Пуск»; файлы частей (*.ptz1) и архивов (*.aiof) открываются в Kolvex."
  !insertmacro MUI_DESCRIPTION_TEXT ${SectionPath} \
    "Добавляет папку программы в переменную PATH, чтобы kolvex-cli запускался в командной строке из любой папки."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Function .onInit
  SetShellVarContext current
  ; Ticked by /PATH, or when the installed version's folder is in PATH already.
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/PATH" $1
  ${IfNot} ${Errors}
    SectionSetFlags ${SectionPath} ${SF_SELECTED}
  ${Else}
    ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 != ""
      Push $INSTDIR
      StrCpy $INSTDIR $0
      Call InstDirInUserPath
      Pop $INSTDIR
      ${If} $R3 = 1
        SectionSetFlags ${SectionPath} ${SF_SELECTED}
      ${EndIf}
    ${EndIf}
  ${EndIf}
FunctionEnd

Function un.onInit
  SetShellVarContext current
  Call un.WaitForKolvexClosed
FunctionEnd

Section "Uninstall"
  !insertmacro UNINSTALL_STAGE
  Delete "$INSTDIR\kolvex-part.ico"
  Delete "$INSTDIR\kolvex-archive.ico"
  Delete "$INSTDIR\uninstall.exe"
  ; Only when empty: whatever else the user keeps there stays.
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\Kolvex.lnk"

  Call un.TakeOutOfUserPath

  !insertmacro UNREGISTER_TYPE ".ptz1" "${PART_TYPE}"
  !insertmacro UNREGISTER_TYPE ".aiof" "${ARCHIVE_TYPE}"
  DeleteRegKey HKCU "${CLASSES}\Applications\kolvex.exe"
  !insertmacro NOTIFY_ASSOCIATIONS
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ; A fresh profile may lack the keys above ours, and then the install made them.
  DeleteRegKey /ifempty HKCU "${CLASSES}\Applications"
  DeleteRegKey /ifempty HKCU "${CLASSES}"
  DeleteRegKey /ifempty HKCU "Software\Microsoft\Windows\CurrentVersion\Uninstall"
SectionEnd
