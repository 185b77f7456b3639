// The state document at 100 and 1,000 layouts of 20 windows: built whole (what every push cost
// before the writer kept parts), against the writer after one layout changed and after nothing
// changed (the push then also compares the document with the last one sent), and the hand-over:
// the document quoted into the page's script, which every push that goes out also pays. Run
// under the Wine rig by scripts/bench.
#include <cstdio>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "sample_store.h"
#include "text/unicode_case.h"
#include "web/page_scripts.h"
#include "web/state_document.h"

namespace brimlet::bench {
namespace {

struct Row {
    int layouts = 0;
    std::size_t bytes = 0;
    double whole = 0, one_changed = 0, unchanged = 0, hand_over = 0;
};

bool measure(int layouts, Row& row) {
    Store store = sample_store(layouts);
    StateDocumentInput input{store};
    input.screens = {Screen{"1f2e3d4c5b6a7980", "Built-in Display", {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, true}};
    const LowerCase lower = [](std::string_view s) { return unicode_lower(s); };
    StateDocumentWriter writer;
    std::string last = writer.write(input, lower);  // the push keeps a copy of what it sent
    const int rounds = layouts <= 100 ? 200 : 30;
    std::vector<double> whole, one_changed, unchanged, hand_over;
    for (int round = 0; round < rounds + 2; ++round) {
        // One window of one layout moves, as an edit in the page does.
        store.layouts.begin()->second.windows[3].unit.x = 0.01 * (round % 50);
        std::string fresh;
        const std::string* kept = nullptr;
        double whole_ms = time_ms([&] { fresh = state_document_json(input, lower); });
        double changed_ms = time_ms([&] { kept = &writer.write(input, lower); });
        if (*kept != fresh || *kept == last) return false;  // the same text, and the change is in it
        last = *kept;
        bool same = false;
        double unchanged_ms = time_ms([&] { same = writer.write(input, lower) == last; });
        if (!same) return false;
        std::string script;
        double hand_over_ms = time_ms([&] { script = main_page_script(state_message(last)); });
        if (script.size() <= last.size()) return false;
        if (round < 2) continue;  // warm-up
        whole.push_back(whole_ms);
        one_changed.push_back(changed_ms);
        unchanged.push_back(unchanged_ms);
        hand_over.push_back(hand_over_ms);
    }
    row = Row{layouts, last.size(), median(whole), median(one_changed), median(unchanged), median(hand_over)};
    return true;
}

}  // namespace
}  // namespace brimlet::bench

int main() {
    using namespace brimlet::bench;
    std::printf("state document: built whole against the writer that keeps unchanged layouts' parts,\n"
                "layouts of 20 windows, medians (ms); goal: one layout changed at 1,000 layouts <= 5 ms\n\n");
    std::printf("%8s %10s %9s %12s %10s %8s %10s\n", "layouts", "bytes", "whole", "one changed", "unchanged", "ratio",
                "hand-over");
    for (int layouts : {100, 1000}) {
        Row r;
        if (!measure(layouts, r)) {
            std::fprintf(stderr, "state_document_bench: the writer's document at %d layouts differs from a whole build\n",
                         layouts);
            return 1;
        }
        std::printf("%8d %10zu %9.2f %12.2f %10.2f %8.3f %10.2f\n", r.layouts, r.bytes, r.whole, r.one_changed,
                    r.unchanged, r.one_changed / r.whole, r.hand_over);
    }
    return 0;
}
