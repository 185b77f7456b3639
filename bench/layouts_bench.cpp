// Loading and saving the layouts file against the plainest work that reads and writes the same
// text: a RapidJSON DOM parse and a two-space pretty write of that DOM. Layouts of 20 windows on
// two screens, 100, 1,000 and 5,000 of them. Run under the Wine rig by scripts/bench.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "bench_timing.h"
#include "sample_store.h"
#include "engine/layout_json.h"

namespace brimlet::bench {
namespace {

// Times are in milliseconds, each the median of the kept rounds; a failed measurement leaves the
// zeros in place.
struct Row {
    int layouts = 0;
    std::size_t bytes = 0;
    double our_read = 0, our_write = 0, dom_read = 0, dom_write = 0;
};

// Times both ways of reading and writing in the same round, so a slow spell of the machine falls
// on both. Returns false, with row untouched, when either parse fails or our text does not come
// back byte for byte.
bool measure(int layouts, Row& row) {
    const std::string text = serialise_store(sample_store(layouts));
    // Fewer repeats as the text grows: 200 at 100 layouts, 30 at 1,000, 8 at 5,000. The loop adds
    // two warm-up rounds, so 5,000 layouts run 10 times and count 8.
    const int rounds = layouts <= 100 ? 200 : layouts <= 1000 ? 30 : 8;
    std::vector<double> our_read, our_write, dom_read, dom_write;
    // Collects result sizes and feeds the return value, so the timed work has a visible use.
    std::size_t sink = 0;
    for (int round = 0; round < rounds + 2; ++round) {
        std::optional<Store> store;
        std::string written;
        double read_ms = time_ms([&] { store = parse_store(text); });
        if (!store) return false;
        double write_ms = time_ms([&] { written = serialise_store(*store); });
        if (written != text) return false;  // the same work means the same text

        // Made anew each round and outside the timers: a StringBuffer appends, so a reused one
        // would still hold the previous round's text.
        rapidjson::Document doc;
        rapidjson::StringBuffer buffer;
        double dom_read_ms = time_ms([&] { doc.Parse(text.data(), text.size()); });
        if (doc.HasParseError()) return false;
        double dom_write_ms = time_ms([&] {
            rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
            writer.SetIndent(' ', 2);
            doc.Accept(writer);
        });
        sink += buffer.GetSize() + store->layouts.size();
        if (round < 2) continue;  // warm-up
        our_read.push_back(read_ms);
        our_write.push_back(write_ms);
        dom_read.push_back(dom_read_ms);
        dom_write.push_back(dom_write_ms);
    }
    row = Row{layouts, text.size(), median(our_read), median(our_write), median(dom_read), median(dom_write)};
    return sink > 0;
}

}  // namespace
}  // namespace brimlet::bench

int main() {
    using namespace brimlet::bench;
    std::printf("parse_store + serialise_store against a RapidJSON DOM parse + pretty write of the same text,\n"
                "layouts of 20 windows, medians over alternating runs (ms)\n\n");
    std::printf("%8s %10s %9s %9s %9s %9s %7s %7s %7s\n", "layouts", "bytes", "our read", "DOM read", "our write",
                "DOM write", "read", "write", "ratio");
    for (int layouts : {100, 1000, 5000}) {
        Row r;
        if (!measure(layouts, r)) {
            std::fprintf(stderr, "layouts_bench: %d layouts did not read and write back the same text\n", layouts);
            return 1;
        }
        // Ratios are ours over the DOM's, so below 1 means ours is faster. Reads of 3 against 2 ms
        // and writes of 1 against 2 ms print 1.50, 0.50 and, from the sums, 1.00.
        std::printf("%8d %10zu %9.2f %9.2f %9.2f %9.2f %7.2f %7.2f %7.2f\n", r.layouts, r.bytes, r.our_read, r.dom_read,
                    r.our_write, r.dom_write, r.our_read / r.dom_read, r.our_write / r.dom_write,
                    (r.our_read + r.our_write) / (r.dom_read + r.dom_write));
    }
    return 0;
}
