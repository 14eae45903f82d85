// Reading item-constraint files and filtering large itemsets by a
// condition. Every word of the file has a length limit; a damaged file is
// refused with the error of an unreadable one.
#include "mining/assoc/constraints/ItemConstraints.h"

#include "mining/assoc/constraints/FlatTax.h"
#include "mining/assoc/constraints/Taxonomy.h"
#include "mining/assoc/itemsets/HashTree.h"
#include "mining/assoc/itemsets/HashTreeIter.h"

#include <cctype>
#include <charconv>
#include <fstream>
#include <iostream>

namespace {

// Turns the text of a constraint file into a Condition and removes the itemsets that fail such a
// condition. The reader is a descent over one stream: condition reads the header and the
// conjuncts, term reads one term, and both draw their words through need, which ends the run if
// the file stops early. Since malformed does not return, the parsing code continues only with
// valid values. Filtering is separate and needs just a finished condition and the trees.
class ConstraintReader {
public:
    ConstraintReader(std::istream& in, const ItemHash* h, const Names* names)
        : in_(in), h_(h), names_(names) {}

    [[noreturn]] static void malformed(const std::string& what) {
        std::cerr << "Malformed item constraint file: " << what << std::endl;
        assocFatal(-1, 8046);
    }

    // The next word of at most limit characters, or false at the end.
    bool word(std::string& w, std::size_t limit) {
        // Also consumes the one whitespace character that ends the word, so the next read starts
        // behind it. The limit is tested after each character, which stops an overlong word
        // without reading the rest of it.
        w.clear();
        int c = in_.get();
        while (c != EOF && std::isspace(c)) {
            c = in_.get();
        }
        while (c != EOF && !std::isspace(c)) {
            w.push_back(static_cast<char>(c));
            if (w.size() > limit) {
                malformed("a word longer than " + std::to_string(limit) + " characters");
            }
            c = in_.get();
        }
        return !w.empty();
    }

    void need(std::string& w, std::size_t limit, const char* where) {
        if (!word(w, limit)) {
            malformed(std::string("the file ends before ") + where);
        }
    }

    long count(const char* where) {
        std::string w;
        need(w, 79, where);
        long v = 0;
        // The end pointer must reach the end of the word, since from_chars accepts a numeric
        // prefix: "12x" would otherwise count as 12. A value too large for long sets ec and is
        // refused too.
        auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
        if (ec != std::errc() || end != w.data() + w.size()) {
            malformed("\"" + w + "\" is not a number");
        }
        if (v < 0) {
            malformed("a negative count");
        }
        return v;
    }

    std::unique_ptr<Term> term() {
        std::string w;
        need(w, 3, "the announced terms");
        std::string kind;
        need(kind, 7, "the announced terms");
        std::string levelWord;
        need(levelWord, 79, "the announced terms");
        long level = 0;
        auto [end, ec] =
            std::from_chars(levelWord.data(), levelWord.data() + levelWord.size(), level);
        if (ec != std::errc() || end != levelWord.data() + levelWord.size()) {
            malformed("\"" + levelWord + "\" is not a level");
        }
        // Skips whatever stands between the level and the opening quote. The level must be
        // separated from the quote by whitespace, or the quote would become part of the level word
        // and fail the number test.
        int c = in_.get();
        while (c != EOF && c != '"') {
            c = in_.get();
        }
        if (c == EOF) {
            malformed("the file ends before the announced terms");
        }
        std::string name;
        // Read by character rather than by word, so that blanks inside the quotes stay in the
        // name.
        for (c = in_.get(); c != EOF && c != '"'; c = in_.get()) {
            name.push_back(static_cast<char>(c));
            if (name.size() > 498) {
                malformed("an item name longer than 498 characters");
            }
        }
        if (c == EOF) {
            malformed("the file ends inside a quoted name");
        }
        // Level 2 appends character 99, so "shoes" is looked up as "shoesc"; a level of 0 or less
        // leaves the name as written.
        if (level > 0) {
            name.push_back(static_cast<char>(97 + level));
        }
        // An unknown kind is not an error: both flags stay 0.
        unsigned char anc = kind == "anc" || kind == "both" ? 1 : 0;
        unsigned char desc = kind == "desc" || kind == "both" ? 1 : 0;
        return std::make_unique<Term>(anc, desc, Term::resolve(name, h_, names_));
    }

    std::unique_ptr<Condition> condition() {
        auto cond = std::make_unique<Condition>();
        std::string w;
        need(w, 79, "NumTerms");
        // Recognized only as the very first word; a later "not" before NumTerms is skipped like
        // other words.
        if (w == "not") {
            cond->negate = 1;
            need(w, 79, "NumTerms");
        }
        while (w != "NumTerms") {
            need(w, 79, "NumTerms");
        }
        // The announced counts drive both loops, so text after the last announced term is not
        // read. A count of 0 gives a condition without conjuncts, or a conjunct without terms.
        long n = count("the announced conjuncts");
        for (long i = 0; i < n; ++i) {
            need(w, 79, "the announced conjuncts");
            if (w != "or") {
                malformed("a conjunct that does not begin with \"or\"");
            }
            long m = count("the announced terms");
            auto conj = std::make_unique<Conjunct>();
            for (long j = 0; j < m; ++j) {
                conj->terms.push_back(term());
            }
            cond->conj.push_back(std::move(conj));
        }
        return cond;
    }

private:
    std::istream& in_;
    const ItemHash* h_;
    const Names* names_;
};

} // namespace

std::unique_ptr<Condition> get_constraints(const char* path, const ItemHash* h,
                                           const Names* names) {
    std::ifstream in(path);
    if (!in) {
        std::cerr << "Error opening item constraint file" << std::endl;
        assocFatal(-1, 8046);
    }
    ConstraintReader reader(in, h, names);
    return reader.condition();
}

void check_condition(HashTree** T, long n, const Condition* c, const Taxonomy* tax) {
    std::unique_ptr<FlatTax> ft;
    if (tax != nullptr) {
        // The null selection keeps every ancestor in the lists, so a term can match at any level
        // of the taxonomy.
        ft = std::make_unique<FlatTax>(*tax, nullptr);
    }
    // The size is tested before a length is filtered, so a length that the filter itself empties
    // does not keep the longer ones from being checked.
    for (long k = 1; k <= n && T[k] != nullptr && T[k]->size() > 0; ++k) {
        HashTreeIter it(*T[k]);
        while (String* s = it()) {
            if (!c->eval(*s, ft.get())) {
                // The string is removed while the iteration is running, so the iterator must stay
                // valid when the string it has just returned leaves the tree.
                delete T[k]->rm_str(s);
            }
        }
    }
}
