// The privacy pass over mixed prose with secrets sprinkled through it, at 1 MiB and 16 MiB.
#include "core/text/TextSanitizer.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using velquor::text::TextSanitizer;

const std::u16string_view paragraphs[] = {
    u"The committee met on Tuesday to review the quarterly figures, and most members agreed that the "
    u"numbers looked healthier than last year.\n\n",
    u"Deployment notes: the staging box at 10.20.30.40 talks to build.corp over the usual port; keep "
    u"the access key AKIAIOSFODNN7EXAMPLE out of the wiki.\n",
    u"API_TOKEN=4f9c2b7e1d8a6c3b\nDATABASE_URL = 'postgres://app@db.internal:5432/main'\n\n",
    u"Read more at https://example.com/articles/42?utm_source=newsletter&utm_medium=email and tell "
    u"\u00C9lodie that the caf\u00E9 \U0001F600 opens at nine.\n\n",
    u"Her session token was eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjM0NTY3ODkwIn0.dozjgNryP4J3jVmNHl0w5N_XgL0n "
    u"and the fallback key sk-proj-abcdefghijklmnopqrstuvwxyz012345 stays in the vault.\n",
    u"\u05E9\u05DC\u05D5\u05DD and \u0633\u0644\u0627\u0645 sit beside plain English prose that goes on for "
    u"a while without anything worth flagging at all, which is what most text looks like.\n\n",
};

std::u16string mixedProse(std::size_t bytes) {
    std::u16string text;
    for (std::size_t i = 0; text.size() * 2 < bytes; ++i) text += paragraphs[i % std::size(paragraphs)];
    return text;
}

void privacyPass(benchmark::State& state) {
    const auto text = mixedProse(static_cast<std::size_t>(state.range(0)));
    const TextSanitizer sanitizer;
    for (auto _ : state) {
        std::vector<std::u16string> timedOut;
        auto report = sanitizer.privacyReport(text, timedOut);
        benchmark::DoNotOptimize(report);
        if (!timedOut.empty()) state.SkipWithError("a scan ran out of its budget");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

}  // namespace

BENCHMARK(privacyPass)->Arg(1 << 20)->Arg(16 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();
