#include "server/registry_script.h"

#include <cctype>
#include <cstddef>

namespace lvx::regscript {
namespace {

enum class TokenKind { Word, Quoted, Open, Close, Equals, End };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;  // Word: as written; Quoted: without quotes, '' made '
    int line = 1;
};

bool SameWord(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return i == a.size() && b[i] == '\0';
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

class Parser {
public:
    Parser(const std::string& text, const Variables& vars) : text_(text), vars_(vars) {}

    bool Run(Script* out) {
        if (!Next()) return false;
        while (token_.kind != TokenKind::End) {
            RootKey root;
            if (!ParseRoot(&root.root)) return false;
            if (!Expect(TokenKind::Open, "'{' after the root key")) return false;
            if (!ParseBody(&root.children)) return false;
            out->roots.push_back(std::move(root));
        }
        return true;
    }

    const std::string& error() const { return error_; }

private:
    bool Fail(const std::string& what) {
        error_ = "line " + std::to_string(token_.line) + ": " + what;
        return false;
    }

    // Reads the next token into token_.
    bool Next() {
        while (pos_ < text_.size() && IsSpace(text_[pos_])) {
            if (text_[pos_] == '\n') ++line_;
            ++pos_;
        }
        token_ = Token();
        token_.line = line_;
        if (pos_ == text_.size()) return true;
        const char c = text_[pos_];
        if (c == '\'') {
            token_.kind = TokenKind::Quoted;
            for (++pos_;; ++pos_) {
                if (pos_ == text_.size()) return Fail("unterminated quoted string");
                if (text_[pos_] == '\n') ++line_;
                if (text_[pos_] != '\'') {
                    token_.text += text_[pos_];
                } else if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
                    token_.text += '\'';
                    ++pos_;
                } else {
                    ++pos_;
                    return true;
                }
            }
        }
        // Anything else runs to the next white space: "{", "}" and "=" stand
        // alone, so that a key named {GUID} needs no quotes.
        while (pos_ < text_.size() && !IsSpace(text_[pos_])) token_.text += text_[pos_++];
        token_.kind = token_.text == "{"   ? TokenKind::Open
                      : token_.text == "}" ? TokenKind::Close
                      : token_.text == "=" ? TokenKind::Equals
                                           : TokenKind::Word;
        return true;
    }

    bool Expect(TokenKind kind, const char* what) {
        if (token_.kind != kind) return Fail(std::string("expected ") + what);
        return Next();
    }

    bool ParseRoot(Root* root) {
        static const struct { const char* shortName; const char* longName; Root root; } kRoots[] = {
            {"HKCR", "HKEY_CLASSES_ROOT", Root::ClassesRoot},
            {"HKCU", "HKEY_CURRENT_USER", Root::CurrentUser},
            {"HKLM", "HKEY_LOCAL_MACHINE", Root::LocalMachine},
            {"HKU", "HKEY_USERS", Root::Users},
            {"HKCC", "HKEY_CURRENT_CONFIG", Root::CurrentConfig},
        };
        if (token_.kind == TokenKind::Word) {
            for (const auto& r : kRoots) {
                if (SameWord(token_.text, r.shortName) || SameWord(token_.text, r.longName)) {
                    *root = r.root;
                    return Next();
                }
            }
        }
        return Fail("expected a root key such as HKCR");
    }

    // %name% replaced from the variables, %% kept as one percent sign.
    bool Expand(const std::string& raw, std::string* out) {
        out->clear();
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '%') {
                *out += raw[i];
                continue;
            }
            const size_t close = raw.find('%', i + 1);
            if (close == std::string::npos) return Fail("unterminated %variable% in '" + raw + "'");
            const std::string name = raw.substr(i + 1, close - i - 1);
            i = close;
            if (name.empty()) {
                *out += '%';
                continue;
            }
            const std::string* value = nullptr;
            for (const auto& v : vars_) {
                if (v.first == name) value = &v.second;
            }
            if (!value) return Fail("unknown variable %" + name + "%");
            *out += *value;
        }
        return true;
    }

    // A key or value name: a bare word or a quoted string.
    bool ParseName(std::string* name) {
        if (token_.kind != TokenKind::Word && token_.kind != TokenKind::Quoted)
            return Fail("expected a name");
        if (!Expand(token_.text, name)) return false;
        if (name->empty()) return Fail("empty name");
        return Next();
    }

    // "= s 'text'": the only value type of these scripts is the string.
    bool ParseStringData(std::string* data) {
        if (!Expect(TokenKind::Equals, "'='")) return false;
        if (token_.kind != TokenKind::Word || !SameWord(token_.text, "s"))
            return Fail("expected the string type 's'");
        if (!Next()) return false;
        if (token_.kind != TokenKind::Quoted) return Fail("expected a quoted string");
        if (!Expand(token_.text, data)) return false;
        return Next();
    }

    // Items up to and including the closing brace.
    bool ParseBody(std::vector<Node>* items) {
        if (++depth_ > kMaxDepth) return Fail("keys nested too deeply");
        while (token_.kind != TokenKind::Close) {
            if (token_.kind == TokenKind::End) return Fail("missing '}'");
            Node node;
            if (token_.kind == TokenKind::Word && SameWord(token_.text, "val")) {
                node.isValue = true;
                node.hasData = true;
                if (!Next() || !ParseName(&node.name) || !ParseStringData(&node.data)) return false;
            } else {
                if (token_.kind == TokenKind::Word && SameWord(token_.text, "NoRemove")) {
                    node.mark = KeyMark::NoRemove;
                } else if (token_.kind == TokenKind::Word && SameWord(token_.text, "ForceRemove")) {
                    node.mark = KeyMark::ForceRemove;
                }
                if (node.mark != KeyMark::None && !Next()) return false;
                if (!ParseName(&node.name)) return false;
                if (token_.kind == TokenKind::Equals) {
                    node.hasData = true;
                    if (!ParseStringData(&node.data)) return false;
                }
                if (token_.kind == TokenKind::Open) {
                    if (!Next() || !ParseBody(&node.children)) return false;
                }
            }
            items->push_back(std::move(node));
        }
        --depth_;
        return Next();
    }

    static constexpr int kMaxDepth = 64;

    const std::string& text_;
    const Variables& vars_;
    size_t pos_ = 0;
    int line_ = 1;
    int depth_ = 0;
    Token token_;
    std::string error_;
};

}  // namespace

bool Parse(const std::string& text, const Variables& vars, Script* out, std::string* error) {
    Script script;
    Parser parser(text, vars);
    const bool ok = parser.Run(&script);
    if (error) *error = ok ? std::string() : parser.error();
    *out = ok ? std::move(script) : Script();
    return ok;
}

}  // namespace lvx::regscript
