// Registry scripts: root keys holding keys, default string values and named
// string values, with the NoRemove and ForceRemove markers and %name%
// replacements. Parsing is plain text to tree; writing the tree into the
// registry is registry_writer_win.cpp's job.
//
//   HKCR
//   {
//       NoRemove AppID
//       {
//           '%APPID%' = s 'ZorvelLumivex'
//           'ZorvelLumivex.DLL'
//           {
//               val AppID = s '%APPID%'
//           }
//       }
//   }
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace lvx::regscript {

// Replacement variables: %name% in a key name, value name or string becomes
// the text; %% is a literal percent sign. Names are compared exactly.
using Variables = std::vector<std::pair<std::string, std::string>>;

enum class KeyMark { None, NoRemove, ForceRemove };

// A key or a named value, in the order the script lists them.
struct Node {
    bool isValue = false;      // a named value (`val`) of the enclosing key
    KeyMark mark = KeyMark::None;
    std::string name;          // key or value name, variables replaced
    bool hasData = false;      // a key's default value, or always for a value
    std::string data;          // string data, variables replaced
    std::vector<Node> children;  // subkeys and named values of a key
};

enum class Root { ClassesRoot, CurrentUser, LocalMachine, Users, CurrentConfig };

struct RootKey {
    Root root;
    std::vector<Node> children;
};

struct Script {
    std::vector<RootKey> roots;
};

// Parses the whole text (UTF-8; tabs, spaces, CR and LF separate tokens).
// On any syntax error, unknown variable or unsupported value type it returns
// false with a message and leaves `out` empty: nothing is half-parsed.
bool Parse(const std::string& text, const Variables& vars, Script* out, std::string* error);

}  // namespace lvx::regscript
