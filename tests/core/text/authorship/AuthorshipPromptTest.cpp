#include "tests/core/text/style/StyleTestSupport.h"

#include "core/text/TextSanitizer.h"
#include "core/text/authorship/PromptRedaction.h"
#include "core/text/base/Utf.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace velquor::text {
namespace {

using style_test::plainWords;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr std::u16string_view awsKey = u"AKIAIOSFODNN7EXAMPLE";
constexpr std::u16string_view jwt = u"eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjM0NTY3ODkwIn0.dozjgNryP4J3jVmNHl0w5N_XgL0n";

std::u16string goldenFile(const std::string& name) {
    std::ifstream file(std::string(VELQUOR_GOLDEN_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(file.good()) << name;
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    auto text = decodeUtf8(bytes);
    EXPECT_TRUE(text.has_value()) << name;
    return text.value_or(u"");
}

// The part of the prompt between its two marker lines.
std::u16string sourceBlock(const std::u16string& prompt) {
    const std::u16string begin = u"SOURCE_TEXT_BEGIN\n";
    const auto start = prompt.find(begin);
    const auto end = prompt.rfind(u"\nSOURCE_TEXT_END");
    if (start == std::u16string::npos || end == std::u16string::npos || end < start + begin.size())
        return u"<no block>";
    return prompt.substr(start + begin.size(), end - start - begin.size());
}

// The lines under "Revision priorities:".
std::vector<std::u16string> priorityLines(const std::u16string& prompt) {
    std::vector<std::u16string> lines;
    auto position = prompt.find(u"Revision priorities:\n");
    if (position == std::u16string::npos) return lines;
    position += std::u16string_view(u"Revision priorities:\n").size();
    for (;;) {
        const auto end = prompt.find(u'\n', position);
        if (end == position || end == std::u16string::npos) return lines;
        lines.push_back(prompt.substr(position, end - position));
        position = end + 1;
    }
}

// Prompts end without a line feed; the golden files, like every text file, end with one.
TEST(AuthorshipPromptTest, MatchesTheGoldenPromptWithoutABaseline) {
    const auto result = TextSanitizer().authorshipRewritePrompt(goldenFile("prompt_source.txt"), std::nullopt);
    EXPECT_EQ(encodeUtf8(result.prompt + u"\n"), encodeUtf8(goldenFile("prompt_without_baseline.txt")));
    EXPECT_EQ(result.includedSignals, 5);
    EXPECT_EQ(result.redactedFindings, 4);
    EXPECT_FALSE(result.usesPersonalBaseline);
    EXPECT_EQ(result.sourceText, sourceBlock(result.prompt));
    EXPECT_TRUE(result.timedOutScans.empty());
}

TEST(AuthorshipPromptTest, MatchesTheGoldenPromptWithABaseline) {
    // The writer uses stock vocabulary and sign-offs as a habit but hedges far less than here.
    const WritingStyleBaseline baseline{
        3, 1200, {{u"Generic LLM vocabulary", 20.0}, {u"Generic assistant outro", 5.0}}};
    const auto result = TextSanitizer().authorshipRewritePrompt(goldenFile("prompt_source.txt"), baseline);
    EXPECT_EQ(encodeUtf8(result.prompt + u"\n"), encodeUtf8(goldenFile("prompt_with_baseline.txt")));
    EXPECT_EQ(result.includedSignals, 5);
    EXPECT_TRUE(result.usesPersonalBaseline);
}

TEST(AuthorshipPromptTest, SecretsAreRedactedAndNoKeyMaterialRemains) {
    const auto text = u"Use " + std::u16string(awsKey) + u" with\n" + std::u16string(jwt) + u" now.";
    const auto result = TextSanitizer().authorshipRewritePrompt(text, std::nullopt);
    EXPECT_EQ(result.sourceText, u"Use [REDACTED: AWS access key] with\n[REDACTED: JWT token] now.");
    EXPECT_EQ(result.redactedFindings, 2);
    const auto prompt = encodeUtf8(result.prompt);
    EXPECT_THAT(prompt, Not(HasSubstr("AKIA")));
    EXPECT_THAT(prompt, Not(HasSubstr("eyJ")));
    EXPECT_THAT(prompt, Not(HasSubstr("dozjgNryP4J3jVmNHl0w5N")));
}

TEST(AuthorshipPromptTest, OverlappingFindingsBecomeOneTagWithSortedLabels) {
    const auto result = TextSanitizer().authorshipRewritePrompt(u"DB_HOST=10.0.0.15", std::nullopt);
    EXPECT_EQ(result.sourceText, u"[REDACTED: .env assignment + Private IP address]");
    EXPECT_EQ(result.redactedFindings, 2);
}

TEST(AuthorshipPromptTest, TrackingIsCleanedAndARemainingTrackedUrlIsNotRedacted) {
    // The query loses its tracking parameter; the one in the fragment is no query parameter, so
    // it stays, and an Info finding is never redacted.
    const auto result = TextSanitizer().authorshipRewritePrompt(
        u"See https://example.com/a?utm_source=x&id=7 and https://example.com/b#s&utm_medium=mail today.",
        std::nullopt);
    EXPECT_EQ(result.sourceText, u"See https://example.com/a?id=7 and https://example.com/b#s&utm_medium=mail today.");
    EXPECT_EQ(result.redactedFindings, 0);
}

// Findings made by hand, to pin down how ranges merge.
PrivacyFinding finding(std::u16string label, PrivacyFinding::Severity severity, std::vector<TextLocation> locations) {
    const auto count = static_cast<std::int64_t>(locations.size());
    return {std::move(label), severity, count, {u"x"}, u"", std::move(locations)};
}

TEST(AuthorshipPromptTest, RedactionMergesChainsKeepsTouchingRangesApartAndSkipsInfo) {
    using Severity = PrivacyFinding::Severity;
    const std::u16string text = u"0123456789abcdefghij";
    const std::vector<PrivacyFinding> findings = {
        finding(u"Zeta", Severity::high, {{2, 3}, {12, 2}}),
        finding(u"Alpha", Severity::medium, {{4, 3}, {14, 2}}),  // 4 overlaps 2..5; 14 only touches 12..14
        finding(u"Beta", Severity::medium,
                {{6, 2}, {0, 0}, {19, 5}}),  // chained through Alpha; empty and outside: ignored
        finding(u"Tracked URL", Severity::info, {{0, 20}}),
    };
    const auto redacted = redactSensitiveText(text, findings);
    EXPECT_EQ(redacted.text, u"01[REDACTED: Alpha + Beta + Zeta]89ab[REDACTED: Zeta][REDACTED: Alpha]ghij");
    EXPECT_EQ(redacted.redactedFindings, 7);
    // A repeated label inside one merged range is named once.
    const auto repeated = redactSensitiveText(text, {finding(u"Key", Severity::high, {{0, 4}, {2, 4}})});
    EXPECT_EQ(repeated.text, u"[REDACTED: Key]6789abcdefghij");
}

TEST(AuthorshipPromptTest, BaselineLineWithoutDeviations) {
    const WritingStyleBaseline baseline{1, 250, {}};
    const auto result = TextSanitizer().authorshipRewritePrompt(u"A short note.", baseline);
    EXPECT_EQ(result.prompt.substr(0, result.prompt.find(u"\n\nRevision")),
              u"Revise the source text in the author's own voice.\n\n"
              u"Personal baseline: 1 document, 250 words. No substantial style-signal deviations were found.\n"
              u"The source documents are not included in this prompt.");
}

TEST(AuthorshipPromptTest, DeviationLinesShowBothRatesWithOneDecimal) {
    // Four em dashes in 150 words: 2.666... per 100 words.
    std::u16string text = u"7";
    for (int i = 0; i < 150; ++i) text += i > 0 && i <= 4 ? u"\u2014word" : u" word";
    const WritingStyleBaseline baseline{2, 900, {{u"Em dash as parenthetical", 0.9}}};
    const auto result = TextSanitizer().authorshipRewritePrompt(text, baseline);
    const auto lines = priorityLines(result.prompt);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0],
              u"- Em dash as parenthetical (4; current 2.7 vs personal baseline 0.9 per 100 words): Replace some em "
              u"dashes with the punctuation that best expresses the relationship.");
    EXPECT_THAT(encodeUtf8(result.prompt),
                HasSubstr("Personal baseline: 2 documents, 900 words. Material deviations are listed first in the "
                          "revision priorities.\n"));
}

TEST(AuthorshipPromptTest, AtMostFivePrioritiesWithDeviationsFirst) {
    const auto source = goldenFile("prompt_source.txt");
    const auto plain = TextSanitizer().authorshipRewritePrompt(source, std::nullopt);
    const auto lines = priorityLines(plain.prompt);
    ASSERT_EQ(lines.size(), 5U);
    EXPECT_THAT(encodeUtf8(lines[0]), HasSubstr("- Generic LLM vocabulary (5): "));

    // Synonym triples fire once; with a baseline that never saw them they are no deviation,
    // while hedging (twice) is, and leads even though stock vocabulary fires more often.
    const WritingStyleBaseline baseline{1, 100, {{u"Generic LLM vocabulary", 30.0}, {u"Generic assistant outro", 9.0}}};
    const auto personal = TextSanitizer().authorshipRewritePrompt(source, baseline);
    const auto personalLines = priorityLines(personal.prompt);
    ASSERT_EQ(personalLines.size(), 5U);
    EXPECT_THAT(encodeUtf8(personalLines[0]), HasSubstr("- Hedging and disclaimers (2; current "));
    EXPECT_THAT(encodeUtf8(personalLines[1]), HasSubstr("- Generic LLM vocabulary (5): "));
}

TEST(AuthorshipPromptTest, EmptyInputGivesTheNoPatternsLineAndAnEmptySourceBlock) {
    const auto result = TextSanitizer().authorshipRewritePrompt(u" \n\t\u200B ", std::nullopt);
    EXPECT_EQ(result.sourceText, u"");
    EXPECT_EQ(result.includedSignals, 0);
    EXPECT_EQ(result.redactedFindings, 0);
    EXPECT_EQ(priorityLines(result.prompt),
              std::vector<std::u16string>{u"- No strong templated-writing patterns were found. Edit only for clarity, "
                                          u"correctness, and the author's intent."});
    EXPECT_TRUE(result.prompt.ends_with(u"\n- Return only the revised text.\n\nSOURCE_TEXT_BEGIN\n\nSOURCE_TEXT_END"));
}

}  // namespace
}  // namespace velquor::text
