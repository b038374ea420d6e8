#include "core/text/TextSanitizer.h"

#include <gtest/gtest.h>

namespace velquor::text {
namespace {

using Severity = PrivacyFinding::Severity;

TextPrivacyReport privacyOf(std::u16string_view text) {
    std::vector<std::u16string> timedOut;
    auto report = TextSanitizer().privacyReport(text, timedOut);
    EXPECT_TRUE(timedOut.empty());
    return report;
}

std::vector<std::u16string> labelsOf(const TextPrivacyReport& report) {
    std::vector<std::u16string> labels;
    for (const auto& finding : report.findings) labels.push_back(finding.label);
    return labels;
}

TEST(PrivacyPassTest, AccessKeyAndPrivateAddressAreRankedAndExplained) {
    const auto report = privacyOf(u"AKIAIOSFODNN7EXAMPLE and 192.168.1.20\n");
    ASSERT_EQ(report.findings.size(), 2u);
    const auto& key = report.findings[0];
    EXPECT_EQ(key.label, u"AWS access key");
    EXPECT_EQ(key.id, key.label);
    EXPECT_EQ(key.severity, Severity::high);
    EXPECT_EQ(key.count, 1);
    EXPECT_EQ(key.examples, std::vector<std::u16string>{u"AKIAIO...MPLE"});
    EXPECT_EQ(key.rationale,
              u"AWS keys can grant direct account access and should never be shared in drafts or commits.");
    EXPECT_EQ(key.locations, (std::vector<TextLocation>{{0, 20}}));
    const auto& address = report.findings[1];
    EXPECT_EQ(address.label, u"Private IP address");
    EXPECT_EQ(address.severity, Severity::medium);
    EXPECT_EQ(address.examples, std::vector<std::u16string>{u"192.168.1.20"});
    EXPECT_EQ(address.rationale, u"Private network addresses can reveal internal infrastructure shape.");
    EXPECT_EQ(address.locations, (std::vector<TextLocation>{{25, 12}}));
    EXPECT_EQ(report.highRiskCount(), 1);
}

struct CatalogueCase {
    std::u16string_view text;
    std::u16string_view label;  // empty: nothing may be found
};

TEST(PrivacyPassTest, EachRowFiresOnItsMaterialAndNotOnNearMisses) {
    const CatalogueCase cases[] = {
        {u"key AKIAIOSFODNN7EXAMPLE here", u"AWS access key"},
        {u"temporary ASIAABCDEFGHIJKLMNOP", u"AWS access key"},
        {u"lower-case akiaiosfodnn7example too", u"AWS access key"},
        {u"AKIAIOSFODNN7EXAMPL is one short", u""},
        {u"xAKIAIOSFODNN7EXAMPLE has no word boundary", u""},
        {u"use sk-abcdefghijklmnopqrst1234", u"OpenAI-style API key"},
        {u"sk-abcdefghijklmnopqrs is one short", u""},
        {u"task-abcdefghijklmnopqrstuvwxyz is a word", u""},
        {u"eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjM0NTY3ODkwIn0.dozjgNryP4J3jVmNHl0w5N_XgL0n3I9PlFUP0THsR8U", u"JWT token"},
        {u"eyJhbGciOiJ9.eyJzdWIiOiIxMjM0NTY3ODkwIn0.dozjgNryP4J3jVmNHl0w", u""},
        {u"-----BEGIN RSA PRIVATE KEY-----\nMIIE", u"Private key block"},
        {u"-----BEGIN OPENSSH PRIVATE KEY-----", u"Private key block"},
        {u"-----BEGIN PUBLIC KEY-----", u""},
        {u"DB_PASSWORD=hunter2hunter2", u".env assignment"},
        {u"  api_key = 'abcdefgh'", u".env assignment"},
        {u"X=12345678", u""},
        {u"TOKEN=short", u""},
        {u"# SECRET=12345678", u""},
        {u"say FOO=12345678 mid-line", u""},
        {u"ping 10.0.0.1", u"Private IP address"},
        {u"ping 172.16.5.4", u"Private IP address"},
        {u"ping 172.31.0.1", u"Private IP address"},
        {u"ping 172.32.0.1 or 192.169.1.1 or 8.8.8.8", u""},
        {u"connect to db.corp now", u"Internal hostname"},
        {u"printer.local", u"Internal hostname"},
        {u"db.corporate.com and example.com", u""},
        {u"https://example.com/?utm_source=news", u"Tracked URL"},
        {u"http://x.test/a?ref=abc", u"Tracked URL"},
        {u"HTTPS://X.TEST/?GCLID=1", u"Tracked URL"},
        {u"https://example.com/?page=2", u""},
        {u"https://x.test/a?preference=1", u""},
    };
    for (const auto& [text, label] : cases) {
        const auto labels = labelsOf(privacyOf(text));
        if (label.empty()) {
            EXPECT_TRUE(labels.empty()) << testing::PrintToString(std::u16string(text));
        } else {
            EXPECT_EQ(labels, std::vector<std::u16string>{std::u16string(label)})
                << testing::PrintToString(std::u16string(text));
        }
    }
}

TEST(PrivacyPassTest, ExamplesOfThirteenCharactersOrMoreAreMasked) {
    EXPECT_EQ(privacyOf(u"host 192.168.1.10").findings[0].examples, std::vector<std::u16string>{u"192.168.1.10"});
    EXPECT_EQ(privacyOf(u"host 192.168.10.10").findings[0].examples, std::vector<std::u16string>{u"192.16...0.10"});
    const auto key = privacyOf(u"-----BEGIN RSA PRIVATE KEY-----\nMIIEow");
    EXPECT_EQ(key.findings[0].examples, std::vector<std::u16string>{u"-----B...----"});
}

TEST(PrivacyPassTest, MaskingCountsUserPerceivedCharacters) {
    const std::u16string family = u"\U0001F468\u200D\U0001F469\u200D\U0001F467";
    const auto tail = privacyOf(u"TOKEN=" + family + u"abcdefgh");
    EXPECT_EQ(tail.findings[0].examples, std::vector<std::u16string>{u"TOKEN=...efgh"});
    const auto head = privacyOf(u"ABC=" + family + family + u"xyzwvuts");
    EXPECT_EQ(head.findings[0].examples, std::vector<std::u16string>{u"ABC=" + family + family + u"...vuts"});
}

TEST(PrivacyPassTest, ManyMatchesKeepEveryLocationButThreeExamples) {
    const auto report = privacyOf(u"10.0.0.1 10.0.0.2 10.0.0.3 10.0.0.4 10.0.0.5");
    ASSERT_EQ(report.findings.size(), 1u);
    const auto& finding = report.findings[0];
    EXPECT_EQ(finding.count, 5);
    EXPECT_EQ(finding.examples, (std::vector<std::u16string>{u"10.0.0.1", u"10.0.0.2", u"10.0.0.3"}));
    ASSERT_EQ(finding.locations.size(), 5u);
    EXPECT_EQ(finding.locations[4], (TextLocation{36, 8}));
}

TEST(PrivacyPassTest, AssignmentMayStartOnAnEarlierBlankLine) {
    const std::u16string text = u"intro\n\n   \nAPI_TOKEN=abcdefgh123";
    const auto report = privacyOf(text);
    ASSERT_EQ(labelsOf(report), std::vector<std::u16string>{u".env assignment"});
    const auto& finding = report.findings[0];
    EXPECT_EQ(finding.locations, (std::vector<TextLocation>{{6, static_cast<std::int64_t>(text.size()) - 6}}));
    EXPECT_EQ(finding.examples, std::vector<std::u16string>{u"API_TO...h123"});
}

TEST(PrivacyPassTest, LocationsCountUtf16UnitsAfterAstralScalars) {
    const auto report = privacyOf(u"\U0001F600 10.0.0.1");
    ASSERT_EQ(report.findings.size(), 1u);
    EXPECT_EQ(report.findings[0].locations, (std::vector<TextLocation>{{3, 8}}));
}

TEST(PrivacyPassTest, FindingsAreRankedBySeverityThenLabel) {
    const auto jwt = u"eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjM0NTY3ODkwIn0.dozjgNryP4J3jVmNHl0w5N_XgL0n3I9PlFUP0THsR8U";
    const auto two = privacyOf(std::u16string(jwt) + u" AKIAIOSFODNN7EXAMPLE AKIAIOSFODNN7EXAMPLF");
    EXPECT_EQ(labelsOf(two), (std::vector<std::u16string>{u"AWS access key", u"JWT token"}));
    EXPECT_EQ(two.highRiskCount(), 3);

    const std::u16string everything = std::u16string(u"https://x.test/?fbclid=1 db.lan 10.1.2.3\n") +
                                      u"SECRET_VALUE=abcdefghij\n-----BEGIN EC PRIVATE KEY-----\n" +
                                      u"sk-abcdefghijklmnopqrstuv " + jwt + u" AKIAIOSFODNN7EXAMPLE\n";
    EXPECT_EQ(
        labelsOf(privacyOf(everything)),
        (std::vector<std::u16string>{u"AWS access key", u"JWT token", u"OpenAI-style API key", u"Private key block",
                                     u".env assignment", u"Internal hostname", u"Private IP address", u"Tracked URL"}));
}

TEST(PrivacyPassTest, TextWithoutSecretsHasNoFindings) {
    for (const auto text : {u"", u"Plain prose with nothing to hide.", u"ver 1.2.3.4 and 300.1.1.1"}) {
        const auto report = privacyOf(text);
        EXPECT_FALSE(report.hasFindings());
        EXPECT_EQ(report.highRiskCount(), 0);
    }
}

TEST(InspectTest, CountsCharactersScalarsAndAsciiAndAttachesThePrivacyReport) {
    const std::u16string text = u"e\u0301 \U0001F468\u200D\U0001F469 10.0.0.1";
    const auto report = TextSanitizer().inspect(text);
    EXPECT_EQ(report.characters, 12);  // é, space, the couple, space, eight address characters
    EXPECT_EQ(report.scalars, 15);
    EXPECT_EQ(report.asciiScalars, 11);
    EXPECT_EQ(report.nonASCIICount(), 4);
    EXPECT_EQ(labelsOf(report.privacyReport), std::vector<std::u16string>{u"Private IP address"});
    EXPECT_TRUE(report.timedOutScans.empty());

    const auto empty = TextSanitizer().inspect(u"");
    EXPECT_EQ(empty.characters, 0);
    EXPECT_EQ(empty.scalars, 0);
    EXPECT_FALSE(empty.privacyReport.hasFindings());
}

TEST(InspectTest, HostileInputsAreScannedToTheEnd) {
    std::u16string urls;
    for (int i = 0; i < 40'000; ++i) urls += u"http://a";
    for (const auto& text : {std::u16string(80'000, u'\n'), urls}) {
        EXPECT_TRUE(TextSanitizer().inspect(text).timedOutScans.empty());
    }
}

}  // namespace
}  // namespace velquor::text
