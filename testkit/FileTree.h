#pragma once

#include <map>
#include <string>

// What a folder holds, by path relative to it in UTF-8 ("a/b"): a folder as
// "/", a file as "=" and its bytes, anything else (a link) as "@" and what it
// points at. A file's bytes are marked so that no file can pass for a folder.
using Tree = std::map<std::string, std::string>;

// `skip` (relative, may be empty) is left out with all it holds. Links are not
// followed. Throws when the folder or a file in it cannot be read.
Tree TreeOf(const std::string& folder, const std::string& skip = {});
