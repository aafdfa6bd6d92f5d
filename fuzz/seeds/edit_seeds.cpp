// Writes the seeds of the editing fuzz target into the folder given: each command alone on the
// small and the rich database, a long sequence of them, and a few on patched databases.
#include "common/fuzz_input.h"

#include <QDir>
#include <QFile>
#include <cstdio>

using namespace teshhd;
using namespace teshhd::fuzz;
using namespace teshhd::layout;

namespace {

constexpr int kCommandKinds = 19;

// Patch-count byte, the file (lead byte and patches), then the commands.
std::vector<uint8_t> editInput(const InputWriter& file, int patches,
                               const std::vector<uint8_t>& commands) {
    std::vector<uint8_t> out{uint8_t(patches)};
    out.insert(out.end(), file.bytes().begin(), file.bytes().end());
    out.insert(out.end(), commands.begin(), commands.end());
    return out;
}

// Command `kind` with arguments that pick a few rows, the first lists and satellites.
std::vector<uint8_t> command(int kind, uint8_t salt) {
    std::vector<uint8_t> c{uint8_t(kind)};
    for (int i = 0; i < 14; ++i)
        c.push_back(uint8_t(salt + 3 * i));
    return c;
}

bool write(const QString& dir, const std::string& name, const std::vector<uint8_t>& b) {
    QFile f(dir + "/" + QString::fromStdString(name));
    return f.open(QIODevice::WriteOnly) &&
           f.write(reinterpret_cast<const char*>(b.data()), qint64(b.size())) == qint64(b.size());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: seeds_edit DIR\n");
        return 1;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(dir);
    bool ok = true;
    for (Base base : {Base::Mixed, Base::Rich}) {
        const std::string prefix = std::string(baseName(base)) + "_";
        std::vector<uint8_t> all;
        for (int k = 0; k < kCommandKinds; ++k) {
            const std::vector<uint8_t> c = command(k, uint8_t(k + 1));
            ok &= write(dir, prefix + std::to_string(k), editInput(InputWriter(base), 0, c));
            all.insert(all.end(), c.begin(), c.end());
        }
        ok &= write(dir, prefix + "all", editInput(InputWriter(base), 0, all));
    }
    // The second file of an import taken from the rich database with a patch or two.
    std::vector<uint8_t> importing{
        16,  1, uint8_t(Base::Rich), 0, uint8_t(Region::Channel), 7, 0, 1, 0, 3, 0, 'N', 'e',
        'w', 0};
    importing.insert(importing.end(), {0x3F, 0, 0x8D, 0x01});
    ok &= write(dir, "import_rich_into_mixed", editInput(InputWriter(Base::Mixed), 0, importing));
    ok &= write(dir, "import_into_template", editInput(InputWriter(Base::Template1), 0, importing));
    const std::vector<uint8_t> steps = {15, 0xFF, 0x01, 0, 2, 0, 0, 17, 17, 18, 12, 1, 17};
    ok &= write(dir, "patched_rich",
                editInput(InputWriter(Base::Rich)
                              .patch16(Region::Favourite, 0, 36, 0x8000, 3)
                              .patch16(Region::TpOrder, 1, 0, 3, 4),
                          2, steps));
    ok &= write(dir, "full_optimise", editInput(InputWriter(Base::Full), 0, {15, 0x7F, 0, 0, 3}));
    return ok ? 0 : 1;
}
