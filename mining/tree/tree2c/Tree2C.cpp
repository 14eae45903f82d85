// The tree-to-C converter: the reader of a result file's pruned tree and the
// writer of the C source that applies it. Texts of the file that reach the
// source are escaped so that they stay inside their literal or comment.
#include "mining/tree/tree2c/Tree2C.h"

#include "kernel/base/ZYRUReplaceFile.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <utility>

namespace zyr::tree2c {

namespace {

// Matched by findKeywordLine() as a plain byte prefix, so the run of underscores and both blanks
// must stand exactly as the result file has them. A line that goes on after this text still
// matches.
const char* const PrunedLabel = "ZYRSLIQLABEL___  pruned.tree";

// Looked up by reservedWord() as whole names and with case: "int" is caught, "Int" passes as an
// ordinary member name.
const char* const CKeywords[] = {
    "auto",           "break",        "case",     "char",    "const",    "continue",
    "default",        "do",           "double",   "else",    "enum",     "extern",
    "float",          "for",          "goto",     "if",      "inline",   "int",
    "long",           "register",     "restrict", "return",  "short",    "signed",
    "sizeof",         "static",       "struct",   "switch",  "typedef",  "union",
    "unsigned",       "void",         "volatile", "while",   "_Bool",    "_Complex",
    "_Imaginary",     "_Alignas",     "_Alignof", "_Atomic", "_Generic", "_Noreturn",
    "_Static_assert", "_Thread_local"};

// What a C++ compiler takes as a word of its own, and the macros that the
// file defines or gets from the headers it includes: a field of such a name
// would not compile as a member.
const char* const OtherReservedWords[] = {"alignas",
                                          "alignof",
                                          "and",
                                          "and_eq",
                                          "asm",
                                          "bitand",
                                          "bitor",
                                          "bool",
                                          "catch",
                                          "char8_t",
                                          "char16_t",
                                          "char32_t",
                                          "class",
                                          "compl",
                                          "concept",
                                          "consteval",
                                          "constexpr",
                                          "constinit",
                                          "const_cast",
                                          "co_await",
                                          "co_return",
                                          "co_yield",
                                          "decltype",
                                          "delete",
                                          "dynamic_cast",
                                          "explicit",
                                          "export",
                                          "false",
                                          "friend",
                                          "mutable",
                                          "namespace",
                                          "new",
                                          "noexcept",
                                          "not",
                                          "not_eq",
                                          "nullptr",
                                          "operator",
                                          "or",
                                          "or_eq",
                                          "private",
                                          "protected",
                                          "public",
                                          "reinterpret_cast",
                                          "requires",
                                          "static_assert",
                                          "static_cast",
                                          "template",
                                          "this",
                                          "thread_local",
                                          "throw",
                                          "true",
                                          "try",
                                          "typeid",
                                          "typename",
                                          "using",
                                          "virtual",
                                          "wchar_t",
                                          "xor",
                                          "xor_eq",
                                          "ZYRCHAR",
                                          "ZYRINTEGER",
                                          "ZYRREAL",
                                          "NULL",
                                          "EOF",
                                          "BUFSIZ",
                                          "FILENAME_MAX",
                                          "FOPEN_MAX",
                                          "L_tmpnam",
                                          "SEEK_SET",
                                          "SEEK_CUR",
                                          "SEEK_END",
                                          "TMP_MAX",
                                          "stdin",
                                          "stdout",
                                          "stderr",
                                          "_IOFBF",
                                          "_IOLBF",
                                          "_IONBF"};

// Tells whether a converted field name needs the "V" prefix that hashFtrName() gives. The two
// tables are compared as whole names, the short list below them as prefixes. So "DBL_x" is refused
// although no table holds it, while "DBL" passes, because compare() on a name shorter than the
// prefix does not give 0.
bool reservedWord(const std::string& name) {
    for (const char* k : CKeywords) {
        if (name == k) {
            return true;
        }
    }
    for (const char* k : OtherReservedWords) {
        if (name == k) {
            return true;
        }
    }
    // The file's own macros, and those of <float.h>.
    for (const char* start : {"ZYR_", "DBL_", "FLT_", "LDBL_", "DECIMAL_DIG"}) {
        if (name.compare(0, std::strlen(start), start) == 0) {
            return true;
        }
    }
    return false;
}

// Splits at white space and drops it, so runs of blanks, tabs and a trailing carriage return do
// not matter. An empty or blank line gives an empty vector, which is why callers test the size
// before they index.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string w;
    while (in >> w) {
        out.push_back(w);
    }
    return out;
}

// A whole decimal integer within 0..MaxCount.
bool countOf(const std::string& text, long& value) {
    // strtol() sets errno on overflow but does not clear it on success, so an old error would
    // otherwise reject a good number. The end pointer refuses text without digits and text with a
    // tail such as "12x". On failure the caller's value is left untouched.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0' || errno != 0 || v < 0 || v > MaxCount) {
        return false;
    }
    value = v;
    return true;
}

// Nine significant digits: what the result file holds, so the generated
// code routes records as the tree program does.
std::string realText(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

// The threshold as a single-precision literal: its nine digits name the
// program's float exactly, and a float literal rounds them to it directly.
std::string floatLiteral(double v) {
    std::string s = realText(v);
    // The suffix f is valid only on a floating literal, so a whole number needs a fraction first:
    // 30 becomes "30.0f", because "30f" would not compile. A text with a point or an exponent,
    // such as "1e+20", takes the suffix as it is.
    if (s.find_first_of(".eE") == std::string::npos) {
        s += ".0";
    }
    return s + "f";
}

// Pads to 61 characters so that the right edges of the box line up; a longer text would be cut at
// 61. The text goes out unescaped, so it must not contain an end of comment.
void boxLine(std::ofstream& out, const std::string& text) {
    std::string padded = text;
    padded.resize(61, ' ');
    out << "/* " << padded << " */\n";
}

} // namespace

// Returns false only when the stream is at its end before a single character was read. An empty
// line is a success with an empty text, and a last line without a newline still counts. Lines may
// have any length and keep their blanks, which matters for category values and field names. The
// counter advances once per line delivered and feeds the messages of work().
bool Converter::readLine(FILE* in, std::string& line) {
    line.clear();
    int c = std::getc(in);
    if (c == EOF) {
        return false;
    }
    while (c != EOF && c != '\n') {
        line.push_back(static_cast<char>(c));
        c = std::getc(in);
    }
    ++line_count_;
    return true;
}

// Searches from the start of the file whatever was read before, and leaves the stream on the line
// after the match, where LoadTree() goes on. The line counter is not reset here; LoadTree() sets
// it to zero before the call so that it equals the position in the file.
bool Converter::findKeywordLine(FILE* in, const char* keyword) {
    std::rewind(in);
    std::string line;
    size_t n = std::strlen(keyword);
    while (readLine(in, line)) {
        if (line.compare(0, n, keyword) == 0) {
            return true;
        }
    }
    std::fprintf(stderr, "Keyword line \"%s\" not found.\n", keyword);
    return false;
}

bool Converter::LoadPrunedTree(FILE* in, TREE& tree) {
    return LoadTree(in, PrunedLabel, tree);
}

// Reads the section in strict file order: keyword line, five lines that are passed over, the
// "classes N features M" line, one block per feature, one more line passed over, then the nodes.
// Nothing is searched for after the keyword, so a single line read too many or too few shifts all
// that follows. On false the tree may be partly filled and must not be used.
bool Converter::LoadTree(FILE* in, const char* label, TREE& tree) {
    line_count_ = 0;
    tree = TREE();
    if (!findKeywordLine(in, label)) {
        return false;
    }
    std::string line;
    for (int i = 0; i < 5; ++i) {
        if (!readLine(in, line)) {
            return false;
        }
    }
    if (!readLine(in, line)) {
        return false;
    }
    // For "classes 3 features 5" the words are the two names at 0 and 2 and the numbers at 1 and
    // 3. The size test must come first, since the other conditions index the vector.
    std::vector<std::string> w = words(line);
    long classes = 0;
    long features = 0;
    if (w.size() < 4 || w[0] != "classes" || w[2] != "features" || !countOf(w[1], classes) ||
        !countOf(w[3], features)) {
        return false;
    }
    tree.classes = static_cast<int>(classes);
    tree.features = static_cast<int>(features);
    // A feature block is a name line, then a line that starts with the kind code, then for kinds 1
    // and 2 as many value lines as that line's second word says. The kinds 2 and 3 describe the
    // predicted field, and they also decide whether the tree is a classification tree (1) or a
    // regression tree (2).
    for (long f = 0; f < features; ++f) {
        std::string name;
        if (!readLine(in, name) || !readLine(in, line)) {
            return false;
        }
        w = words(line);
        char* end = nullptr;
        // An empty line leaves end null, so the test below looks at w.empty() before it follows
        // the pointer.
        long kind = w.empty() ? -1 : std::strtol(w[0].c_str(), &end, 10);
        if (w.empty() || *end != '\0') {
            return false;
        }
        FEATURETYPE type;
        switch (kind) {
        case 0:
            type = ContAttr;
            break;
        case 1:
            type = CategAttr;
            break;
        case 2:
            type = CategClass;
            tree.kind = 1;
            break;
        case 3:
            type = ContClass;
            tree.kind = 2;
            break;
        default:
            return false;
        }
        if (kind == 1 || kind == 2) {
            long values = 0;
            if (w.size() < 2 || !countOf(w[1], values)) {
                return false;
            }
            if (kind == 2) {
                tree.classLabels.clear();
            }
            // The values of an ordinary categorical field are read and dropped: the generated code
            // needs only those named in the tests, but the lines must be consumed to reach the
            // next block. For the class field they are kept in file order, because the position of
            // a label is its class code.
            for (long v = 0; v < values; ++v) {
                if (!readLine(in, line)) {
                    return false;
                }
                if (kind == 2) {
                    tree.classLabels.push_back(line);
                }
            }
        }
        tree.featureNames.push_back(name);
        tree.featureTypes.push_back(type);
    }
    // The generated code indexes the labels by the class codes of the counts.
    if (tree.kind == 1 && static_cast<long>(tree.classLabels.size()) != tree.classes) {
        return false;
    }
    if (!readLine(in, line)) {
        return false;
    }
    return readTreeNodes(in, tree);
}

// Reads one node: its label line, its line of figures and, for a node with two children, the split
// field and the test. It fills only what the file says about the node itself; depth and child
// indexes belong to readTreeNodes(). It needs tree.kind and tree.classes, so the header must have
// been read before.
bool Converter::readNode(FILE* in, TREE& tree, TREENODE& node) {
    std::string line;
    if (!readLine(in, node.label) || !readLine(in, line)) {
        return false;
    }
    if (tree.kind == 1) {
        std::vector<std::string> w = words(line);
        if (w.size() < 2 || w[0] != "points" || !countOf(w[1], node.points)) {
            return false;
        }
        size_t i = 2;
        // Words between the point count and "distribution" are skipped whatever they are. For two
        // classes, "points 10 distribution 7 3 children 2" gives the counts 7 and 3, and the word
        // right after the last count must be "children". A line with too few or too many counts
        // therefore fails.
        while (i < w.size() && w[i] != "distribution") {
            ++i;
        }
        if (i == w.size()) {
            return false;
        }
        ++i;
        for (int k = 0; k < tree.classes; ++k, ++i) {
            long count = 0;
            if (i >= w.size() || !countOf(w[i], count)) {
                return false;
            }
            node.distribution.push_back(count);
        }
        long children = 0;
        if (i + 1 >= w.size() || w[i] != "children" || !countOf(w[i + 1], children)) {
            return false;
        }
        node.children = static_cast<int>(children);
    } else if (tree.kind == 2) {
        int points = 0;
        float error = 0, sum = 0, sqSum = 0;
        int children = 0;
        // All five conversions must succeed, but error, sum and sqSum serve only to check the form
        // of the line and are not kept. A blank in the format matches any run of white space.
        if (std::sscanf(line.c_str(), "points %d error %f sum %f sqSum %f children %d", &points,
                        &error, &sum, &sqSum, &children) != 5) {
            return false;
        }
        // The label becomes a C expression: only a finite number may stand there.
        char* end = nullptr;
        // Trailing blanks, tabs and a carriage return are accepted. "12abc" is refused by the
        // character at end, and "nan" or "inf", which strtod() does convert, by isfinite().
        double v = std::strtod(node.label.c_str(), &end);
        while (end != node.label.c_str() && (*end == ' ' || *end == '\t' || *end == '\r')) {
            ++end;
        }
        if (end == node.label.c_str() || *end != '\0' || !std::isfinite(v)) {
            return false;
        }
        node.points = points;
        node.children = children;
    } else {
        return false;
    }
    // Any child count other than 2 makes the node a leaf, here and in readTreeNodes() and
    // writeNode(). No split lines are read for it, so the next line in the file is the label of
    // the next node.
    if (node.children != 2) {
        return true;
    }
    if (!readLine(in, node.splitAttr) || !readLine(in, line)) {
        return false;
    }
    // A set test gives the number of values on this line and then one value per line. Each value
    // is kept whole, blanks included, since the generated strcmp() compares it exactly.
    if (line.compare(0, 4, " in ") == 0) {
        long m = 0;
        std::vector<std::string> w = words(line.substr(4));
        if (w.empty() || !countOf(w[0], m)) {
            return false;
        }
        node.testType = 1;
        for (long v = 0; v < m; ++v) {
            std::string value;
            if (!readLine(in, value)) {
                return false;
            }
            node.values.push_back(std::move(value));
        }
    } else if (line.compare(0, 2, " <") == 0 && line.size() > 3) {
        char* end = nullptr;
        const char* start = line.c_str() + 3;
        node.threshold = std::strtod(start, &end);
        if (end == start || !std::isfinite(node.threshold)) {
            return false;
        }
        node.testType = 2;
    } else {
        return false;
    }
    return true;
}

// Gives every node an index before its text is read. For an inner root with an inner left child,
// the root is 0 and its children get 1 and 2; node 1 is read next and its children get 3 and 4;
// then 3, 4 and 2 are read. The index order is thus not the file order, and later code must follow
// left and right.
bool Converter::readTreeNodes(FILE* in, TREE& tree) {
    // Preorder with an explicit stack of the nodes still to be read.
    tree.nodes.emplace_back();
    std::vector<long> pending{0};
    while (!pending.empty()) {
        long index = pending.back();
        pending.pop_back();
        // Filled apart from the vector, because the emplace_back() calls below may move the
        // elements and leave a reference into it dangling. The depth, set when the slot was
        // created, is copied first, since the final move overwrites the whole slot.
        TREENODE node;
        node.depth = tree.nodes[index].depth;
        if (!readNode(in, tree, node)) {
            return false;
        }
        if (node.children == 2) {
            // An inner node at depth MaxTreeDepth is refused, so no node lies deeper than that.
            // This also bounds the recursion of writeNode().
            if (node.depth >= MaxTreeDepth) {
                return false;
            }
            node.left = static_cast<long>(tree.nodes.size());
            node.right = node.left + 1;
            tree.nodes.emplace_back().depth = node.depth + 1;
            tree.nodes.emplace_back().depth = node.depth + 1;
            // The right child is pushed first so that the left one is popped first: the file holds
            // the whole left subtree before the right one.
            pending.push_back(node.right);
            pending.push_back(node.left);
        }
        tree.nodes[index] = std::move(node);
    }
    return true;
}

int Converter::findDepth(const TREE& tree) {
    int depth = 0;
    for (const TREENODE& n : tree.nodes) {
        depth = std::max(depth, n.depth);
    }
    return depth;
}

// Narrows the indentation for deep trees to keep the generated lines short. Each step only lowers
// the width, so a smaller setting made earlier survives. At depth 30 or more a positive width
// becomes 1 and the offset 1 too, so a node at level 40 starts after 41 blanks.
void Converter::tuneIndentation(int depth) {
    if (depth >= 10 && indent_level_ > 4) {
        indent_level_ = 4;
    }
    if (depth >= 15 && indent_level_ > 3) {
        indent_level_ = 3;
    }
    if (depth >= 20 && indent_level_ > 2) {
        indent_level_ = 2;
    }
    if (depth >= 30 && indent_level_ > 0) {
        indent_level_ = 1;
    }
    if (depth >= 20) {
        indent_offset_ = std::min(indent_level_, 2);
    }
}

// Turns a field name into a C member name. "2nd value" becomes "V2nd_value" and "int" becomes
// "Vint". The letters are compared as plain ranges, so each byte outside them, such as those of a
// UTF-8 letter, becomes an underscore. Different names can meet in one result: "a-b" and "a b"
// both give "a_b", as do long names that differ only beyond the 256 character limit.
// mergeAttrList() is where such a clash is caught.
std::string Converter::hashFtrName(const std::string& name) {
    std::string out;
    if (!name.empty() && std::isdigit(static_cast<unsigned char>(name[0]))) {
        out = "V";
    }
    for (char c : name) {
        if (out.size() >= 256) {
            break;
        }
        bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        out.push_back(alnum ? c : '_');
    }
    if (reservedWord(out)) {
        out = "V" + out;
    }
    return out;
}

// Drops leading blanks, cuts to 256 characters, then drops trailing blanks, so blanks laid bare by
// the cut go as well. After the test for npos the text starts with another character, so the last
// search finds one. writeNode() uses the result only in comments, not for the values compared.
std::string Converter::stripString(const std::string& text) {
    size_t b = text.find_first_not_of(' ');
    if (b == std::string::npos) {
        return "";
    }
    std::string out = text.substr(b, 256);
    size_t e = out.find_last_not_of(' ');
    out.erase(e + 1);
    return out;
}

// Makes text fit between double quotes in C. A quote becomes \" and a backslash is doubled; the
// byte 0x1B becomes \033. Bytes from 0x80 up pass unchanged. The caller writes the enclosing
// quotes.
std::string Converter::literalText(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\\' || c == '"') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '?') {
            // No two plain question marks side by side: no trigraph survives.
            bool nextQ = i + 1 < text.size() && text[i + 1] == '?';
            bool prevQ = i > 0 && text[i - 1] == '?';
            out += (nextQ || prevQ) ? "\\?" : "?";
        } else if (c < 0x20 || c == 0x7F) {
            // Three octal digits, so that a following digit cannot join the escape.
            char buf[5] = {'\\', static_cast<char>('0' + ((c >> 6) & 7)),
                           static_cast<char>('0' + ((c >> 3) & 7)),
                           static_cast<char>('0' + (c & 7)), '\0'};
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string Converter::commentText(const std::string& text) {
    std::string out;
    for (char raw : text) {
        unsigned char c = static_cast<unsigned char>(raw);
        char ch = (c < 0x20 || c == 0x7F) ? ' ' : raw;
        if (!out.empty()) {
            char last = out.back();
            if ((last == '*' && ch == '/') || (last == '/' && ch == '*') ||
                (last == '?' && ch == '?')) {
                out += ' ';
            }
        }
        out += ch;
    }
    return out;
}

// Adds a field to the input structure unless it is already there. A repeated field name is
// accepted and the first entry stays as it is. Two different names with one C name would declare a
// member twice, so the reason goes to stderr and, as a C comment, to the output, and the caller
// must stop.
bool Converter::mergeAttrList(const std::string& name, FEATURETYPE type, std::vector<attr>& list,
                              std::ofstream& out) {
    std::string cName = hashFtrName(name);
    for (const attr& a : list) {
        if (a.fieldName == name) {
            return true;
        }
        if (a.cName == cName) {
            std::fprintf(stderr, "variable clash: \"%s\" and \"%s\"\n", a.fieldName.c_str(),
                         name.c_str());
            std::fprintf(stderr, "would both map to \"%s\" (abended).\n", cName.c_str());
            out << "/* ERROR - no code generated, reason:\n"
                << "variable clash: field names \"" << commentText(a.fieldName) << "\" and \""
                << commentText(name) << "\"\n"
                << "would both map to C variable name \"" << cName << "\" (abended).\n"
                << "*/\n";
            return false;
        }
    }
    // The codes are those of TREENODE::testType: 1 for a string tested against a set, 2 for a
    // number tested against a threshold. testFits() relies on the two agreeing.
    list.push_back({cName, name, type == CategAttr ? 1 : 2});
    return true;
}

std::string Converter::ind(int level) const {
    return std::string(static_cast<size_t>(indent_offset_ + level * indent_level_), ' ');
}

// True only if the split field is a known input of the kind that the test needs. Without this a
// set test could put a numeric member into strcmp(), or the code could name a member that the
// structure lacks.
bool Converter::testFits(const TREENODE& node) const {
    for (const attr& a : attrs_) {
        if (a.fieldName == node.splitAttr) {
            return a.type == node.testType;
        }
    }
    return false;
}

// Returns a reference into attrs_, or to a static empty string when the field is unknown. work()
// has run testFits() on each inner node before, so writeNode() gets a real name.
const std::string& Converter::cNameOf(const std::string& field) const {
    for (const attr& a : attrs_) {
        if (a.fieldName == field) {
            return a.cName;
        }
    }
    static const std::string none;
    return none;
}

// Gives one complete C statement that sets the result from the node's own figures. Inner nodes use
// it too, for a record whose tested field is missing.
std::string Converter::prediction(const TREENODE& node, int level, bool breakLines) const {
    if (is_regression_tree_) {
        return "res = " + node.label + ";";
    }
    std::string s = "tmpVect = vector(";
    for (size_t k = 0; k < node.distribution.size(); ++k) {
        if (k > 0) {
            s += ",";
            // With breaks on, a new line starts before each count whose index is a multiple of
            // ten, so twelve counts stand as ten and two. The comma is already written, so the
            // break falls between two arguments.
            if (breakLines && k % 10 == 0) {
                s += "\n" + ind(level) + std::string(13, ' ');
            }
            s += " ";
        }
        s += std::to_string(node.distribution[k]);
    }
    return s + ");";
}

// Writes the subtree as nested if statements by recursion, the left branch under the true test and
// the right one under else. A split on age at 30 in a regression tree with label 4.2 starts with
// "if (pf->age == ZYR_MISSING_REAL) res = 4.2;" and then "else if ((float)pf->age < 30.0f) {".
// Each path ends in exactly one assignment, so the code after the tree finds its variable set.
void Converter::writeNode(const TREE& tree, long index, int level, std::ofstream& out) const {
    const TREENODE& node = tree.nodes[index];
    if (node.children != 2) {
        out << ind(level) << prediction(node, level, true) << "\n";
        return;
    }
    const std::string& cName = cNameOf(node.splitAttr);
    // The test for a missing value must come first: the missing string is a null pointer, which
    // strcmp() may not be given, and a missing number would otherwise be compared with the
    // threshold like a real one.
    out << ind(level) << "if (pf->" << cName
        << " == " << (node.testType == 1 ? "ZYR_MISSING_STRING" : "ZYR_MISSING_REAL") << ") "
        << prediction(node, level, false) << "\n";
    if (node.testType == 2) {
        // The program holds values in single precision: the caller's value
        // is converted as the program converts it, then compared.
        out << ind(level) << "else if ((float)pf->" << cName << " < "
            << floatLiteral(node.threshold) << ") {\n";
    } else {
        out << ind(level) << "else if (";
        for (size_t v = 0; v < node.values.size(); ++v) {
            if (v > 0) {
                out << " ||\n" << ind(level) << "         ";
            }
            out << "!strcmp(pf->" << cName << ", \"" << literalText(node.values[v]) << "\")";
        }
        if (node.values.empty()) {
            // An empty set holds no value: the test is false.
            out << "0";
        }
        out << ") {\n";
    }
    writeNode(tree, node.left, level + 1, out);
    out << ind(level) << "} else {";
    // Only when the left branch is itself a split does the else line repeat the condition in its
    // negated form, since the test then stands some way above. The field and value texts come from
    // the file, hence commentText().
    if (tree.nodes[node.left].children == 2) {
        out << " /* " << commentText(node.splitAttr);
        if (node.testType == 2) {
            out << " >= " << realText(node.threshold);
        } else {
            out << " NOT IN [";
            for (size_t v = 0; v < node.values.size(); ++v) {
                out << (v > 0 ? " " : "") << commentText(stripString(node.values[v]));
            }
            out << "]";
        }
        out << " */";
    }
    out << "\n";
    writeNode(tree, node.right, level + 1, out);
    out << ind(level) << "} /* end if */\n";
}

// Writes the whole source in three layers: declarations that any includer sees, the functions
// under ZYR_INCLUDE_CODE, and inside that a sample main() under ZYR_INCLUDE_MAIN. It relies on
// attrs_, classes_, the tree kind and the indentation that work() has set. Stream errors are not
// looked at here; work() tests the stream once at the end.
void Converter::writeProgram(const TREE& tree, std::ofstream& out) const {
    const bool cls = !is_regression_tree_;
    const std::string star = "/* * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * */";
    out << star << "\n";
    boxLine(out, "");
    boxLine(out, "This code was generated by the");
    boxLine(out, "tree-to-C converter of the mining suite, version 6.1.0,");
    boxLine(out, "product.");
    boxLine(out, "");
    boxLine(out, "You can use this file as header file.");
    boxLine(out, "");
    boxLine(out, "When you want to compile the functions as well, use the");
    boxLine(out, "compile option \"-DZYR_INCLUDE_CODE\" in your compile step.");
    boxLine(out, "");
    boxLine(out, "When you want to use the sample main() function,");
    boxLine(out, "use the compile options \"-DZYR_INCLUDE_CODE\"");
    boxLine(out, "and \"-DZYR_INCLUDE_MAIN\" in your compile step.");
    boxLine(out, "");
    boxLine(out, "A numeric value is tested as the tree program tests it:");
    boxLine(out, "converted to single precision (float) and compared with");
    boxLine(out, "the threshold in single precision.");
    boxLine(out, "");
    out << star << "\n\n\n";

    out << "#include <float.h>      /* DBL_MIN */\n\n";
    out << "#ifndef DBL_MIN\n#define DBL_MIN 0.1243e-30\n#endif  /* DBL_MIN */\n";
    out << "#ifndef ZYRCHAR\n#define ZYRCHAR  char\n#endif  /* ZYRCHAR */\n";
    out << "#ifndef ZYRINTEGER\n#define ZYRINTEGER  long\n#endif  /* ZYRINTEGER */\n";
    out << "#ifndef ZYRREAL\n#define ZYRREAL  double\n#endif  /* ZYRREAL */\n";
    // The marker is far below the range of float and would become 0 in a cast to it. The generated
    // test therefore compares the member itself with the marker, before the cast used for the
    // threshold; otherwise a true 0 could not be told from a missing value.
    out << "#define ZYR_MISSING_REAL  (DBL_MIN)\n";
    out << "#define ZYR_MISSING_STRING  ((ZYRCHAR*)0)\n\n\n";

    // One member per entry of attrs_, in the order of the feature blocks, so the field count below
    // is the number of distinct inputs and leaves out the predicted field.
    out << "struct ZYRModelTreeInput {\n";
    for (const attr& a : attrs_) {
        out << "    " << (a.type == 1 ? "ZYRCHAR*  " : "ZYRREAL   ") << a.cName << ";\t\t/* "
            << commentText(a.fieldName) << " */\n";
    }
    out << "};\n";
    out << "#define ZYR_MODEL_NB_INPUT_FIELDS  " << attrs_.size() << "\n\n";

    // Both strings serve the declaration and the definition of the entry function, which keeps the
    // two alike. The closing parenthesis belongs to the result string; the semicolon or the body
    // is added at each use.
    const char* entry = cls ? "zyrModelTreeClassify" : "zyrModelTreeScore";
    const char* result = cls ? "struct ZYRModelTreePredictedClass *pRes)"
                             : "struct ZYRModelTreePredictedScore *pRes)";
    if (cls) {
        // Must stand before the result structure, whose frequencies array takes its size from this
        // macro.
        out << "#define ZYR_MODEL_NB_OF_CLASS_LABELS      " << classes_ << "\n";
        out << "typedef ZYRINTEGER* ZYR_CLASS_VECTOR;\n";
        out << "extern  ZYRCHAR*    zyr_class_labels[];\n\n";
        out << "struct ZYRModelTreePredictedClass {\n    ZYRCHAR* classID;\n    ZYRREAL  "
               "confidence;\n\n    ZYRINTEGER frequencies[ZYR_MODEL_NB_OF_CLASS_LABELS];\n};\n\n";
    } else {
        out << "struct ZYRModelTreePredictedScore {\n    ZYRREAL  predictedValue;\n};\n\n";
    }
    out << "/* Central classification function: declaration */\nextern\nint " << entry
        << "(\n    struct ZYRModelTreeInput *pf,\n    " << result << ";\n\n";
    if (cls) {
        out << "/* Auxiliary functions: declaration */\n";
        out << "int     zyr_winning_class(\n                ZYR_CLASS_VECTOR "
               "class_distribution);\n";
        out << "ZYRREAL  zyr_get_confidence(\n                ZYR_CLASS_VECTOR "
               "class_distribution,\n                int winning_class);\n\n";
    }

    out << "/*---------------  begin code ----------------- */\n";
    out << "#ifdef ZYR_INCLUDE_CODE\n#include <stdio.h>\n#include <string.h>\n\n";

    if (cls) {
        // The result's classID is a ZYRCHAR*, which callers keep: the cast
        // lets C++ take the file too, where a string literal is constant.
        out << "ZYRCHAR  * zyr_class_labels[] = {";
        // The order of the labels is the order of the class codes, so the index that
        // zyr_winning_class() returns picks the right text.
        for (size_t k = 0; k < tree.classLabels.size(); ++k) {
            out << (k > 0 ? "," : "") << "\n"
                << ind(1) << "(ZYRCHAR*)\"" << literalText(tree.classLabels[k]) << "\"";
        }
        out << " };\n\n";
        // The generated vector() turns the counts of a node into an array. The array is static
        // because its address is used after the return, and the next call overwrites it; the entry
        // function calls vector() once and copies the counts into the result before it returns.
        out << "/* define a local auxiliary function: */\nstatic ZYRINTEGER *\nvector(int i0";
        // Starts at 1 because the header text above already holds i0. Three classes give
        // "vector(int i0, int i1, int i2)", and a new line starts before i5, i10 and so on. The
        // order matches the distribution, so argument k is the count of class k.
        for (int k = 1; k < classes_; ++k) {
            out << ",";
            if (k % 5 == 0) {
                out << "\n      ";
            }
            out << " int i" << k;
        }
        out << ")\n{\n" << ind(0) << "static ZYRINTEGER vec[ZYR_MODEL_NB_OF_CLASS_LABELS];\n\n";
        for (int k = 0; k < classes_; ++k) {
            out << ind(0) << "vec[" << k << "] = i" << k << ";\n";
        }
        out << "\n" << ind(0) << "return vec;\n} /* end of function */\n\n";
    }

    out << "/* Central classification function: definition */\nint " << entry
        << "(\n    struct ZYRModelTreeInput *pf,\n    " << result << "\n{\n";
    if (cls) {
        out << "    ZYR_CLASS_VECTOR tmpVect;\n    int i;\n    int maxcol;\n\n";
    } else {
        out << "    ZYRREAL res;    /* temporary variable */\n\n";
    }
    writeNode(tree, 0, 0, out);
    if (cls) {
        // The winner is needed first: both the label and the confidence are taken at the index it
        // gives.
        out << "    maxcol = zyr_winning_class(tmpVect);\n";
        out << "    pRes->classID = zyr_class_labels[maxcol];\n";
        out << "    pRes->confidence = zyr_get_confidence(tmpVect, maxcol);\n";
        out << "    for (i=0; i<ZYR_MODEL_NB_OF_CLASS_LABELS; i++) {\n";
        out << "       pRes->frequencies[i] = tmpVect[i];\n";
        out << "    } /* endfor */\n";
    } else {
        out << "    pRes->predictedValue = res;\n";
    }
    out << "    return 0;\n} /* end of function */\n\n";

    if (cls) {
        out << "/* Auxiliary functions: definition */\n";
        out << "int     zyr_winning_class(\n                ZYR_CLASS_VECTOR "
               "class_distribution)\n{\n";
        out << ind(1) << "int i;\n"
            << ind(1) << "int maxcol = 0;\n"
            << ind(1) << "ZYRINTEGER maxval = 0;\n"
            << ind(1) << "ZYRINTEGER tmp;\n\n";
        out << ind(1) << "for (i=0; i<ZYR_MODEL_NB_OF_CLASS_LABELS; i++) {\n";
        out << ind(2) << "tmp = class_distribution[i];\n";
        // The strict comparison lets the lowest class code win a tie: counts 3, 5, 5 give 1. If
        // all counts are 0 the result stays 0, which is still a valid index into the labels.
        out << ind(2) << "if (tmp > maxval) {\n";
        out << ind(3) << "maxval = tmp;\n" << ind(3) << "maxcol = i;\n";
        out << ind(2) << "} /* end if */\n" << ind(1) << "} /* end for */\n\n";
        out << ind(1) << "return maxcol;\n} /* end of function */\n\n";
        out << "ZYRREAL  zyr_get_confidence(\n                ZYR_CLASS_VECTOR "
               "class_distribution,\n                int winning_class)\n{\n";
        out << ind(1) << "int i;\n"
            << ind(1) << "ZYRINTEGER total = 0;\n"
            << ind(1) << "ZYRINTEGER maxval;\n\n";
        out << ind(1) << "for (i=0; i<ZYR_MODEL_NB_OF_CLASS_LABELS; i++) {\n";
        out << ind(2) << "total += class_distribution[i];\n" << ind(1) << "} /* end for */\n";
        out << ind(1) << "maxval = class_distribution[winning_class];\n";
        // A vector of no records has no share to give.
        out << ind(1) << "if (total == 0) {\n" << ind(2) << "return 0.0;\n" << ind(1) << "}\n";
        // The confidence is the winner's share in percent: counts 7 and 3 give 70. The casts to
        // ZYRREAL and the constant 100.0 keep the division from being done in integers.
        out << ind(1) << "return (ZYRREAL)maxval * 100.0 / (ZYRREAL)total;\n";
        out << "} /* end of function */\n\n";
    }

    out << "#ifdef ZYR_INCLUDE_MAIN\n/* sample main program */\n";
    out << "int main(int argc, char *argv[])\n{\n";
    out << ind(0) << "struct ZYRModelTreeInput treeInput;\n";
    out << ind(0)
        << (cls ? "struct ZYRModelTreePredictedClass treeClass;\n"
                : "struct ZYRModelTreePredictedScore treeScore;\n");
    out << ind(0) << "int rc;\n\n";
    // Unused, and so said: the file compiles with every warning an error.
    out << ind(0) << "(void)argc;\n" << ind(0) << "(void)argv;\n\n";
    out << ind(0) << "/* The following code is typically part of a loop */\n";
    out << ind(0) << "/* Please replace missing values with actual values. */\n";
    out << ind(0) << "/* The tree program takes a missing categorical value */\n";
    out << ind(0) << "/* as the category \"\" (two double quotes, \"\\\"\\\"\" in C): */\n";
    out << ind(0) << "/* give that text to get the program's class. */\n";
    // With every input set to missing, the sample run as it stands stops at the first test and
    // prints the prediction of the root node.
    for (const attr& a : attrs_) {
        out << ind(0) << "treeInput." << a.cName << " = "
            << (a.type == 1 ? "ZYR_MISSING_STRING" : "ZYR_MISSING_REAL") << ";\n";
    }
    out << "\n";
    out << ind(0)
        << (cls ? "rc = zyrModelTreeClassify(&treeInput,&treeClass);\n"
                : "rc = zyrModelTreeScore(&treeInput,&treeScore);\n");
    out << ind(0) << "if ( rc!=0 ) {\n" << ind(1) << "/* something went wrong */\n";
    out << ind(0) << "} else {\n";
    if (cls) {
        out << ind(1) << "printf(\"predicted class is \\\"%s\\\"\\n\",\n"
            << "                             treeClass.classID );\n";
        out << ind(1) << "printf(\"(confidence %g percent)\\n\",\n"
            << "                    (float)treeClass.confidence );\n";
    } else {
        out << ind(1) << "printf(\"predicted value is \\\"%lg\\\"\\n\",\n"
            << "                             treeScore.predictedValue );\n";
    }
    out << ind(0) << "} /* endif */\n\n" << ind(0) << "return 0;\n} /* end of main */\n";
    out << "#endif  /* ZYR_INCLUDE_MAIN */\n\n#endif  /* ZYR_INCLUDE_CODE */\n";
}

// Converts one result file, with 0 for success and 1 for failure. The order matters: the tree
// fixes the kind and the class count, the features fill attrs_, the tests are checked against
// attrs_, and only then is any code written. After a failure the output holds at most the clash
// comment of mergeAttrList(), not half a program.
int Converter::work(FILE* in, std::ofstream& out) {
    TREE tree;
    if (!LoadPrunedTree(in, tree)) {
        std::fprintf(stderr, "Loading of pruned tree failed (line %ld)\n", line_count_);
        return 1;
    }
    if (tree.kind == 1) {
        is_regression_tree_ = 0;
        classes_ = tree.classes;
    } else if (tree.kind == 2) {
        is_regression_tree_ = 1;
        classes_ = 0;
    } else {
        std::fprintf(stderr, "Invalid tree type found (line %ld)\n", line_count_);
        is_regression_tree_ = 0;
        classes_ = 0;
    }
    // Must come before writeProgram(), since ind() reads the two values set here for each line it
    // indents.
    tuneIndentation(findDepth(tree));
    attrs_.clear();
    for (int f = 0; f < tree.features; ++f) {
        FEATURETYPE type = tree.featureTypes[f];
        // The predicted field is the result of the generated function, not an input, so it gets no
        // member. A split on it is then refused by testFits() below.
        if (type == CategClass || type == ContClass) {
            continue;
        }
        if (!mergeAttrList(tree.featureNames[f], type, attrs_, out)) {
            return 1;
        }
    }
    // A test on a field without a feature block, or of the other kind, would
    // give code that does not compile.
    for (const TREENODE& n : tree.nodes) {
        if (n.children == 2 && !testFits(n)) {
            std::fprintf(stderr, "Loading of pruned tree failed (line %ld)\n", line_count_);
            return 1;
        }
    }
    writeProgram(tree, out);
    // The stream buffers its output, so a full disk may show only when the buffer is written out.
    // Without the flush, good() could report success for text that has not yet left the program.
    out.flush();
    return out.good() ? 0 : 1;
}

// Returns 0 for a written file, 1 for a wrong call, a failed conversion or a failed write, 2 if
// the input cannot be opened and 3 if the output cannot.
int runTree2C(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "Usage: %s resultfile C-file\n", argc > 0 ? argv[0] : "zyrtree2c");
        return 1;
    }
    // The input is opened before the output is touched, so a wrong input name leaves an existing C
    // file as it was.
    FILE* in = std::fopen(argv[1], "r");
    if (in == nullptr) {
        std::fprintf(stderr, "Cannot open file %s for read (abended)\n", argv[1]);
        return 2;
    }
    // A plain file (or a new one) is written beside itself and replaced at a
    // good end, so that a failed or killed run leaves the earlier one whole;
    // a pipe or a device is written in place.
    ZYRUReplaceFile replace;
    std::ofstream out;
    const bool opened = replace.beginOrInPlace(argv[2], out, ZYRUReplaceFile::KeepPresentMode) == 0;
    if (!opened) {
        // The message is printed before fclose(), which may itself change errno and so lose the
        // reason of the failed open.
        std::fprintf(stderr, "Cannot open file %s for write (abended): %s\n", argv[2],
                     std::strerror(errno));
        std::fclose(in);
        return 3;
    }
    Converter converter;
    int rc = converter.work(in, out);
    std::fclose(in);
    // A failed write (also one the flush at the end met) is told with the
    // system's reason. A conversion that failed leaves the file that says
    // why in place of the C code.
    if (replace.finish(out) != 0) {
        std::fprintf(stderr, "Cannot write file %s (abended): %s\n", argv[2],
                     errno != 0 ? std::strerror(errno) : "the write failed");
        return 1;
    }
    return rc;
}

} // namespace zyr::tree2c
