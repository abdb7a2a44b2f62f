// The registry script parser: the tree it builds, its replacements and the
// scripts it refuses.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "server/registry_script.h"

namespace {

using lvx::regscript::KeyMark;
using lvx::regscript::Node;
using lvx::regscript::Parse;
using lvx::regscript::Root;
using lvx::regscript::Script;
using lvx::regscript::Variables;

const Variables kVars = {{"APPID", "{F9EA31B8-AE60-4223-8FAD-8A46DC68B74F}"},
                         {"Module", "C:\\Program Files\\it's {odd}\\Lumivex.dll"},
                         {"Empty", ""}};

std::string ReadSource(const std::string& relative) {
    std::string here = __FILE__;
    here.erase(here.find_last_of('/') + 1);
    std::ifstream in(here + "../../" + relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

Script MustParse(const std::string& text, const Variables& vars = kVars) {
    Script script;
    std::string error;
    EXPECT_TRUE(Parse(text, vars, &script, &error)) << error << "\n" << text;
    return script;
}

TEST(RegistryScript, AppIdScriptOfTheModule) {
    const std::string text = ReadSource("interface/appid.rgs");
    ASSERT_NE(text.find("\r\n\t"), std::string::npos) << "CR LF line ends and tab indentation";
    const Script s = MustParse(text);
    ASSERT_EQ(s.roots.size(), 1u);
    EXPECT_EQ(s.roots[0].root, Root::ClassesRoot);
    ASSERT_EQ(s.roots[0].children.size(), 1u);
    const Node& appid = s.roots[0].children[0];
    EXPECT_EQ(appid.name, "AppID");
    EXPECT_EQ(appid.mark, KeyMark::NoRemove);
    EXPECT_FALSE(appid.hasData);
    ASSERT_EQ(appid.children.size(), 2u);
    const Node& id = appid.children[0];
    EXPECT_FALSE(id.isValue);
    EXPECT_EQ(id.name, "{F9EA31B8-AE60-4223-8FAD-8A46DC68B74F}");
    EXPECT_TRUE(id.hasData);
    EXPECT_EQ(id.data, "ZorvelLumivex");
    const Node& dll = appid.children[1];
    EXPECT_EQ(dll.name, "ZorvelLumivex.DLL");
    EXPECT_FALSE(dll.hasData);
    ASSERT_EQ(dll.children.size(), 1u);
    EXPECT_TRUE(dll.children[0].isValue);
    EXPECT_EQ(dll.children[0].name, "AppID");
    EXPECT_EQ(dll.children[0].data, "{F9EA31B8-AE60-4223-8FAD-8A46DC68B74F}");
}

// Keys and values keep the script's order, braces in bare names included;
// keywords and roots are case-insensitive.
TEST(RegistryScript, OrderMarksAndNames) {
    const Script s = MustParse(
        "HKEY_CLASSES_ROOT {\n"
        "  noremove CLSID {\n"
        "    FORCEREMOVE {81E4C81A-065E-448A-A59F-58004129B494} = s 'Lumivex Object' {\n"
        "      ProgID = s 'A.B.1'\n"
        "      ForceRemove Programmable\n"
        "      InprocServer32 = s '%Module%' { Val ThreadingModel = s 'apartment' }\n"
        "      val AppID = s '%APPID%'\n"
        "      'Type Lib' = s 'it''s'\n"
        "    }\n"
        "  }\n"
        "}\n"
        "hklm { Software }\n");
    ASSERT_EQ(s.roots.size(), 2u);
    EXPECT_EQ(s.roots[1].root, Root::LocalMachine);
    ASSERT_EQ(s.roots[1].children.size(), 1u);
    EXPECT_EQ(s.roots[1].children[0].name, "Software");
    const Node& clsid = s.roots[0].children.at(0);
    EXPECT_EQ(clsid.mark, KeyMark::NoRemove);
    const Node& key = clsid.children.at(0);
    EXPECT_EQ(key.mark, KeyMark::ForceRemove);
    EXPECT_EQ(key.name, "{81E4C81A-065E-448A-A59F-58004129B494}");
    EXPECT_EQ(key.data, "Lumivex Object");
    const struct { bool isValue; KeyMark mark; const char* name; bool hasData; const char* data; }
        expected[] = {
            {false, KeyMark::None, "ProgID", true, "A.B.1"},
            {false, KeyMark::ForceRemove, "Programmable", false, ""},
            {false, KeyMark::None, "InprocServer32", true,
             "C:\\Program Files\\it's {odd}\\Lumivex.dll"},
            {true, KeyMark::None, "AppID", true, "{F9EA31B8-AE60-4223-8FAD-8A46DC68B74F}"},
            {false, KeyMark::None, "Type Lib", true, "it's"},
        };
    ASSERT_EQ(key.children.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].name);
        const Node& n = key.children[i];
        EXPECT_EQ(n.isValue, expected[i].isValue);
        EXPECT_EQ(n.mark, expected[i].mark);
        EXPECT_EQ(n.name, expected[i].name);
        EXPECT_EQ(n.hasData, expected[i].hasData);
        EXPECT_EQ(n.data, expected[i].data);
    }
    const Node& server = key.children[2];
    ASSERT_EQ(server.children.size(), 1u);
    EXPECT_TRUE(server.children[0].isValue);
    EXPECT_EQ(server.children[0].data, "apartment");
}

// A replacement is text: quotes, braces and percent signs in it stay data.
TEST(RegistryScript, ReplacementsAreText) {
    const Script s = MustParse("HKCR { %APPID%x = s '100%% %Module%%Empty%' }",
                               {{"APPID", "'{ = }'"}, {"Module", "%APPID%"}, {"Empty", ""}});
    const Node& n = s.roots.at(0).children.at(0);
    EXPECT_EQ(n.name, "'{ = }'x");
    EXPECT_EQ(n.data, "100% %APPID%");
}

TEST(RegistryScript, RefusesWhatDoesNotParse) {
    const char* bad[] = {
        "HKCR { A = s 'x' ",                // missing closing brace
        "HKCR { A } }",                     // a brace too many
        "HKXX { A }",                       // unknown root
        "HKCR A",                           // root without braces
        "HKCR { A = d '1' }",               // only string values
        "HKCR { A = s x }",                 // unquoted data
        "HKCR { A = s 'x }",                // unterminated string
        "HKCR { val = s 'x' }",             // value without a name
        "HKCR { val A }",                   // value without data
        "HKCR { NoRemove }",                // marker without a key
        "HKCR { '' = s 'x' }",              // empty key name
        "HKCR { %Empty% }",                 // a name that replaces to nothing
        "HKCR { A = s '%Unknown%' }",       // unknown variable
        "HKCR { A = s '%APPID' }",          // unterminated variable
        "HKCR { A = }",                     // '=' without type
        "{ A }",                            // no root
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        Script s;
        s.roots.resize(1);
        std::string error;
        EXPECT_FALSE(Parse(text, kVars, &s, &error));
        EXPECT_TRUE(s.roots.empty());
        EXPECT_FALSE(error.empty());
    }
}

TEST(RegistryScript, DeepNestingIsRefusedNotOverflowed) {
    std::string text = "HKCR {";
    for (int i = 0; i < 100000; ++i) text += " K {";
    Script s;
    EXPECT_FALSE(Parse(text, kVars, &s, nullptr));
    const Script nested = MustParse("HKCR { A { B { C } } }");
    EXPECT_EQ(nested.roots.at(0).children.at(0).children.at(0).children.at(0).name, "C");
}

}  // namespace
