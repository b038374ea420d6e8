// The rewrite prompt and the rewrite comparison at 100 KiB and 1 MiB: a comparison of a text
// with a light rewrite of it (words changed, paragraphs dropped and added throughout), and with
// an unrelated text built from the same vocabulary, the case in which a word diff has the most
// to do.
#include "core/text/TextSanitizer.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace {

using velquor::text::TextSanitizer;

const std::u16string_view paragraphs[] = {
    u"The committee met on Tuesday to review the quarterly figures. Most members agreed that the numbers "
    u"looked healthier than last year, although the travel budget had grown faster than anyone expected.\n\n",
    u"In today's fast-paced world, it's important to note that teams must leverage robust tools to unlock "
    u"their full potential. Additionally, studies suggest that a seamless workflow fosters a growth mindset.\n\n",
    u"Deployment notes: the staging box at 10.20.30.40 talks to build.corp; keep AKIAIOSFODNN7EXAMPLE out "
    u"of the wiki, and see https://example.com/a?utm_source=mail&id=7 for the runbook (Smith et al., 2021).\n\n",
    u"Maria walked to the harbour \u2014 the fog had lifted by then \u2014 and counted forty-two boats, "
    u"some of them older than the town\u2019s oldest house. It can often seem that we may never finish.\n\n",
    u"Ada Lovelace said \u201Cthe engine weaves algebraic patterns\u201D in 1843, and prices rose 12% "
    u"\U0001F600 while rents did not move at all [3, 4].\n\n",
};

std::u16string prose(std::size_t units) {
    std::u16string text;
    for (std::size_t i = 0; text.size() < units; ++i) text += paragraphs[i % std::size(paragraphs)];
    return text;
}

// Every third paragraph reworded, every fifth dropped, every seventh followed by a new one.
std::u16string lightRewrite(std::size_t units) {
    std::u16string text;
    for (std::size_t i = 0; text.size() < units; ++i) {
        std::u16string paragraph(paragraphs[i % std::size(paragraphs)]);
        if (i % 5 == 4) continue;
        if (i % 3 == 0) {
            for (auto at = paragraph.find(u"the "); at != std::u16string::npos; at = paragraph.find(u"the ", at + 2)) {
                paragraph.replace(at, 4, u"a ");
            }
        }
        text += paragraph;
        if (i % 7 == 6) text += u"Another sentence joins the draft here, with no new facts in it.\n\n";
    }
    return text;
}

std::u16string randomWords(std::size_t units, unsigned seed) {
    const std::u16string_view vocabulary[] = {u"the", u"a",  u"report", u"budget",  u"is",   u"not",   u"grew", u"team",
                                              u"and", u"of", u"in",     u"figures", u"year", u"tools", u"said", u"."};
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(vocabulary) - 1);
    std::u16string text;
    while (text.size() < units) {
        text += vocabulary[pick(random)];
        text += random() % 12 == 0 ? u"\n\n" : u" ";
    }
    return text;
}

void runComparison(benchmark::State& state, const std::u16string& original, const std::u16string& rewritten) {
    const TextSanitizer sanitizer;
    for (auto _ : state) {
        auto report = sanitizer.compareRewrite(original, rewritten);
        benchmark::DoNotOptimize(report);
        if (!report.timedOutScans.empty() || !report.rewrittenReport.timedOutScans.empty()) {
            state.SkipWithError("a scan ran out of its budget");
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * (original.size() + rewritten.size())));
}

void compareLightRewrite(benchmark::State& state) {
    const auto units = static_cast<std::size_t>(state.range(0));
    runComparison(state, prose(units), lightRewrite(units));
}

void compareUnrelatedText(benchmark::State& state) {
    const auto units = static_cast<std::size_t>(state.range(0));
    runComparison(state, randomWords(units, 1), randomWords(units, 2));
}

void rewritePrompt(benchmark::State& state) {
    const auto text = prose(static_cast<std::size_t>(state.range(0)));
    const TextSanitizer sanitizer;
    const velquor::text::WritingStyleBaseline baseline{12, 9000, {{u"Em dash as parenthetical", 0.4}}};
    for (auto _ : state) {
        auto result = sanitizer.authorshipRewritePrompt(text, baseline);
        benchmark::DoNotOptimize(result);
        if (!result.timedOutScans.empty()) state.SkipWithError("a scan ran out of its budget");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

}  // namespace

BENCHMARK(compareLightRewrite)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(compareUnrelatedText)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(rewritePrompt)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();
