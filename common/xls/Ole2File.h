// Named streams -> the bytes of an OLE2 compound file (Microsoft's Compound
// File Binary format: 512-byte sectors, version 3), built in memory by libgsf.
// Knows nothing of what the streams hold.
//
//   std::vector<std::uint8_t> file = xls::compoundFile(u"Workbook", stream);
//
// The container puts a stream shorter than kMiniStreamCutoff bytes into its
// mini stream (64-byte sectors inside one big stream) and a longer one into
// regular 512-byte sectors; a caller whose readers want a regular stream
// makes it at least that long.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace veltora::xls {

inline constexpr std::size_t kMiniStreamCutoff = 4096;

struct NamedStream {
    std::u16string name;  // at most 31 characters, no '/'
    std::vector<std::uint8_t> bytes;
};

// Throws veltora::Error if libgsf fails or a name is unusable.
std::vector<std::uint8_t> compoundFile(const std::vector<NamedStream>& streams);
std::vector<std::uint8_t> compoundFile(const std::u16string& name, const std::vector<std::uint8_t>& bytes);

}  // namespace veltora::xls
