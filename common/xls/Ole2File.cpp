#include "xls/Ole2File.h"

#include "base/Utf.h"
#include "base/Error.h"

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-output.h>
#include <gsf/gsf-utils.h>

#include <mutex>

namespace veltora::xls {

namespace {

struct StreamRef {
    const std::u16string* name;
    const std::vector<std::uint8_t>* bytes;
};

// Owns one GObject reference.
template <typename T>
class Ref {
public:
    explicit Ref(T* p) : p_(p) {}
    ~Ref() {
        if (p_) g_object_unref(p_);
    }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    T* get() const { return p_; }

private:
    T* p_;
};

[[noreturn]] void fail(GsfOutput* output, const std::string& what) {
    const GError* e = output ? gsf_output_error(output) : nullptr;
    throw Error("Cannot build the compound file: " + what + (e && e->message ? std::string(": ") + e->message : ""));
}

std::vector<std::uint8_t> build(const std::vector<StreamRef>& streams) {
    static std::once_flag once;
    std::call_once(once, [] { gsf_init(); });

    Ref<GsfOutput> sink(gsf_output_memory_new());
    if (!sink.get()) fail(nullptr, "no memory output");
    // 512-byte sectors and 64-byte mini sectors: version 3, what Excel 97-2003 writes.
    Ref<GsfOutfile> ole(gsf_outfile_msole_new_full(sink.get(), 512, 64));
    if (!ole.get()) fail(sink.get(), "no compound file writer");

    for (const StreamRef& s : streams) {
        if (s.name->empty() || s.name->size() > 31 || s.name->find(u'/') != std::u16string::npos)
            throw Error("Stream name \"" + utf::toUtf8(*s.name) + "\" must have 1 to 31 characters and no '/'");
        const std::string name = utf::toUtf8(*s.name);
        Ref<GsfOutput> child(gsf_outfile_new_child(ole.get(), name.c_str(), FALSE));
        if (!child.get()) fail(GSF_OUTPUT(ole.get()), "cannot add stream \"" + name + "\"");
        if (!s.bytes->empty() && !gsf_output_write(child.get(), s.bytes->size(), s.bytes->data()))
            fail(child.get(), "cannot write stream \"" + name + "\"");
        if (!gsf_output_close(child.get())) fail(child.get(), "cannot close stream \"" + name + "\"");
    }
    if (!gsf_output_close(GSF_OUTPUT(ole.get()))) fail(GSF_OUTPUT(ole.get()), "cannot finish");

    auto* mem = GSF_OUTPUT_MEMORY(sink.get());
    const guint8* data = gsf_output_memory_get_bytes(mem);
    const gsf_off_t size = gsf_output_size(sink.get());
    if (!data || size <= 0) fail(sink.get(), "nothing was written");
    return std::vector<std::uint8_t>(data, data + size);
}

}  // namespace

std::vector<std::uint8_t> compoundFile(const std::vector<NamedStream>& streams) {
    std::vector<StreamRef> refs;
    refs.reserve(streams.size());
    for (const NamedStream& s : streams) refs.push_back({&s.name, &s.bytes});
    return build(refs);
}

std::vector<std::uint8_t> compoundFile(const std::u16string& name, const std::vector<std::uint8_t>& bytes) {
    return build({{&name, &bytes}});
}

}  // namespace veltora::xls
