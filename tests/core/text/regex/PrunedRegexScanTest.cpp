#include "core/text/privacy/PrivacyCatalogue.h"
#include "core/text/regex/PatternRule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>

namespace velquor::text {
namespace {

// A catalogue row as the privacy pass scans it, next to the rule as the catalogue writes it.
struct ScannedRow {
    std::u16string label;
    Regex rule;
    CompiledPatternRule scanned;
    bool takesShortcut;

    RegexScan scan(std::u16string_view text) const { return scanned.allMatches(text); }
};

std::vector<ScannedRow> scannedCatalogueRows() {
    std::vector<ScannedRow> rows;
    const RegexOptions options{.caseInsensitive = true};
    for (const auto& row : privacyCatalogue()) {
        const bool shortcut = !row.rule.candidateStart.empty() || !row.requiredPart.part.empty();
        rows.push_back({std::u16string(row.label), *Regex::compile(row.rule.pattern, options),
                        CompiledPatternRule(row.rule, options, row.requiredPart), shortcut});
    }
    return rows;
}

std::vector<ScannedRow> prunedCatalogueRows() {
    auto rows = scannedCatalogueRows();
    std::erase_if(rows, [](const ScannedRow& row) { return !row.takesShortcut; });
    return rows;
}

std::vector<TextLocation> rangesOf(const RegexScan& scan) {
    std::vector<TextLocation> ranges;
    for (const auto& match : scan.matches) ranges.push_back(match.range);
    return ranges;
}

// Fragments from which random texts are built, per row: pieces of its matches, its near misses
// and the characters that end them, plus line breaks of every kind, case-folding letters and
// astral text, which every row sees.
struct RowFragments {
    std::u16string_view label;
    std::vector<std::u16string_view> fragments;
};

const std::vector<std::u16string_view> sharedFragments = {
    u"\n", u"\r\n", u" ", u"\u2028", u"\u017F", u"\u212A", u"\U0001F600", u"\u20AC", u"x",
};

const RowFragments rowFragments[] = {
    {u"AWS access key", {u"AKIA", u"asia", u"ABCD", u"1234", u"efgh", u"_", u"AKIAABCD12345678EFGH"}},
    {u"OpenAI-style API key", {u"sk-", u"SK-", u"abcdefg", u"12345", u"_", u"-", u".", u"sk-abcdefghij0123456789"}},
    {u"JWT token", {u"eyJ", u"EYJ", u"abcdefghij", u"12345", u"-", u"_", u".", u"=", u"eyJabcdefghij.abcdefghij."}},
    {u"Private key block", {u"-----BEGIN ", u"-----", u"RSA ", u"PRIVATE KEY", u"PRIVATE KEY-----", u"EC", u" "}},
    {u".env assignment",
     {u"\r", u"\t", u"\u0085", u"\u000B", u"\u00A0", u"KEY_", u"A", u"b", u"=", u"'", u"\"", u"#", u"abcd", u"1234",
      u"\n\n  \nAPI_KEY=", u"  secret = '"}},
    {u"Private IP address", {u"10.", u"172.16.", u"172.32.", u"192.168.", u"1", u"25", u"255", u".", u"a", u"1234."}},
    {u"Internal hostname",
     {u"db", u".corp", u".local", u".lan", u".internal", u".intranet", u"-", u".", u"a1", u"corporate",
      u"abcdefghijklmnopqrstuvwxyz0123456789", u".LAN", u".corp.corp"}},
    {u"Tracked URL",
     {u"http://", u"HTTPS://", u"http\u017F://", u"a", u"?", u"&", u"utm_source=", u"UTM_x=", u"ref=", u"ref_src=",
      u"fbclid=", u"=", u"<", u"\"", u"'", u"/", u"\t"}},
};

std::u16string randomText(std::mt19937& random, std::u16string_view label, std::size_t fragmentCount) {
    std::vector<std::u16string_view> pool = sharedFragments;
    for (const auto& row : rowFragments) {
        if (row.label == label) pool.insert(pool.end(), row.fragments.begin(), row.fragments.end());
    }
    std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
    std::u16string text;
    for (std::size_t i = 0; i < fragmentCount; ++i) text += pool[pick(random)];
    return text;
}

TEST(PrunedRegexScanTest, ScansGiveExactlyTheRulesMatchesOnVariedText) {
    std::mt19937 random(20261207);
    std::uniform_int_distribution<std::size_t> length(0, 40);
    for (const auto& row : scannedCatalogueRows()) {
        int matched = 0;
        for (int round = 0; round < 3000; ++round) {
            const auto text = randomText(random, row.label, length(random));
            const auto ordinary = row.rule.allMatches(text);
            const auto scanned = row.scan(text);
            ASSERT_TRUE(ordinary.complete);
            ASSERT_TRUE(scanned.complete);
            ASSERT_EQ(rangesOf(scanned), rangesOf(ordinary))
                << testing::PrintToString(row.label) << " on round " << round;
            if (!ordinary.matches.empty()) ++matched;
        }
        // The comparison only means something if the generated texts do match.
        EXPECT_GT(matched, 150) << testing::PrintToString(row.label);
    }
}

TEST(PrunedRegexScanTest, KeepsTheMatchesOfRealisticText) {
    const std::u16string text =
        u"Intro line\n\n   \nAPI_TOKEN=abcdefgh123\r\nsecret = \"hunter2hunter2\"\n"
        u"See https://example.com/a?x=1&utm_source=news&b=2, or http://x.test/?ref=me.\n"
        u"key sk-abcdefghijklmnopqrstuvwx and eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjM0NTY3ODkwIn0.dozjgNryP4J3jVmNHl0w\n"
        u"hosts db.internal, build-01.ci.corp and printer.LOCAL; not example.com or docs.corporate.example\n";
    for (const auto& row : prunedCatalogueRows()) {
        const auto ordinary = row.rule.allMatches(text);
        ASSERT_FALSE(ordinary.matches.empty()) << testing::PrintToString(row.label);
        EXPECT_EQ(rangesOf(row.scan(text)), rangesOf(ordinary));
    }
}

std::u16string repeated(std::u16string_view unit, std::size_t times) {
    std::u16string text;
    for (std::size_t i = 0; i < times; ++i) text += unit;
    return text;
}

// Inputs on which an ordinary scan re-reads the text from every start, or keeps one backtracking
// entry per character of a long run: every row must scan each of them to the end. A pruning that
// failed to keep the walk linear would report an incomplete scan.
TEST(PrunedRegexScanTest, HostileRepetitionsAreScannedToTheEnd) {
    const std::u16string hostile[] = {
        std::u16string(80'000, u'\n'),   repeated(u" \n", 40'000),
        repeated(u"\r\n", 40'000),       repeated(u"http://a", 40'000),
        repeated(u"eyJ-", 80'000),       repeated(u"KEY_ ", 60'000),
        std::u16string(1'000'000, u'a'), u"KEY=" + std::u16string(1'000'000, u'x'),
        repeated(u"a.", 500'000),        repeated(u"ab.corp.", 100'000),
    };
    for (const auto& text : hostile) {
        for (const auto& row : scannedCatalogueRows()) {
            EXPECT_TRUE(row.scan(text).complete)
                << testing::PrintToString(row.label) << " on " << text.size() << " units";
        }
    }
}

TEST(PrunedRegexScanTest, LongRunsStillMatchWhole) {
    const auto rows = scannedCatalogueRows();
    auto rangesFor = [&](std::u16string_view label, std::u16string_view text) {
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const ScannedRow& r) { return r.label == label; });
        const auto scan = row->scan(text);
        EXPECT_TRUE(scan.complete);
        return rangesOf(scan);
    };
    using Ranges = std::vector<TextLocation>;
    const auto whole = [](const std::u16string& text) { return Ranges{{0, static_cast<std::int64_t>(text.size())}}; };

    const auto url = repeated(u"http://a", 40'000) + u"?utm_source=x";
    EXPECT_EQ(rangesFor(u"Tracked URL", url), whole(url));
    const auto assignment = u"KEY=" + std::u16string(1'000'000, u'x');
    EXPECT_EQ(rangesFor(u".env assignment", assignment), whole(assignment));
    const auto keys = repeated(u"sk-", 100'000);
    EXPECT_EQ(rangesFor(u"OpenAI-style API key", keys), (Ranges{{0, static_cast<std::int64_t>(keys.size()) - 1}}));
    const auto segment = std::u16string(200'000, u'A');
    const auto token = u"eyJ" + segment + u"." + segment + u"." + segment;
    EXPECT_EQ(rangesFor(u"JWT token", token), whole(token));
}

TEST(PrunedRegexScanTest, OrdinaryScansOfTheNamedWorstCasesRunOut) {
    const auto rows = prunedCatalogueRows();
    std::u16string urls;
    for (int i = 0; i < 40'000; ++i) urls += u"http://a";
    for (const auto& row : rows) {
        if (row.label == u".env assignment") {
            EXPECT_FALSE(row.rule.allMatches(std::u16string(80'000, u'\n')).complete);
        }
        if (row.label == u"Tracked URL") {
            EXPECT_FALSE(row.rule.allMatches(urls).complete);
        }
    }
}

}  // namespace
}  // namespace velquor::text
