/*
 * Wraps the workbook stream made by biff8Workbook in an OLE2 compound file and returns the bytes.
 * libgsf writes into a memory output, so no temporary file is needed. The objects nest: the stream
 * is a child of the compound file, which writes to the memory sink, and they must be closed from
 * the inside out before the sink is read.
 */
#include "export/xls_document.h"

#include "export/biff8_workbook.h"

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>

#include <memory>
#include <mutex>
#include <stdexcept>

namespace teshhd::exports {

namespace {

// The class id of an Excel workbook, as its compound files carry it on the root entry.
constexpr guint8 kExcelClassId[16] = {0x20, 0x08, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                      0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

// Owns one GObject reference.
struct Unref {
    void operator()(void* p) const {
        if (p) g_object_unref(p);
    }
};
// Releases the reference on every way out, including the exceptions thrown by fail.
template <typename T> using GPtr = std::unique_ptr<T, Unref>;

[[noreturn]] void fail(const char* what) {
    throw std::runtime_error(std::string("XLS: ") + what);
}

} // namespace

std::string xlsDocument(const PrintTable& table) {
    // The library is set up once per process, even if several threads export at the same time.
    static std::once_flag init;
    std::call_once(init, [] { gsf_init(); });

    const std::string workbook = biff8Workbook(table);
    GPtr<GsfOutput> sink(gsf_output_memory_new());
    if (!sink) fail("no memory output");
    {
        GPtr<GsfOutfile> ole(gsf_outfile_msole_new(sink.get()));
        if (!ole) fail("cannot create the compound file");
        gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(ole.get()), kExcelClassId);
        // Spreadsheet programs look for a BIFF8 stream under exactly this name.
        GPtr<GsfOutput> stream(gsf_outfile_new_child(ole.get(), "Workbook", FALSE));
        if (!stream) fail("cannot create the workbook stream");
        // The three results are collected before they are tested, so a failed write does not keep
        // the outputs from being closed. Closing the compound file completes its directory and
        // allocation tables, so it comes after the child.
        const bool written = gsf_output_write(stream.get(), workbook.size(),
                                              reinterpret_cast<const guint8*>(workbook.data()));
        const bool streamClosed = gsf_output_close(stream.get());
        const bool oleClosed = gsf_output_close(GSF_OUTPUT(ole.get()));
        if (!written || !streamClosed || !oleClosed) fail("cannot write the compound file");
    }
    const gsf_off_t size = gsf_output_size(sink.get());
    // The bytes belong to the sink, so they are copied into the result before the sink is released
    // on return.
    const guint8* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink.get()));
    if (!bytes || size <= 0) fail("empty compound file");
    return std::string(reinterpret_cast<const char*>(bytes), size_t(size));
}

} // namespace teshhd::exports
