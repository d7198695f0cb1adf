// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/program_image.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/windows/wide_text.h"

namespace krono {

ImagePlace PlaceInProgramFile(const volatile void* address) {
  ImagePlace place;
  // The image starts with the file's headers as they are in the file: the DOS header, the
  // PE headers and the table of sections, each section mapped from its bytes in the file.
  const auto* image = reinterpret_cast<const unsigned char*>(::GetModuleHandleW(nullptr));
  if (image == nullptr) return place;
  IMAGE_DOS_HEADER dos;
  std::memcpy(&dos, image, sizeof dos);
  if (dos.e_magic != IMAGE_DOS_SIGNATURE || dos.e_lfanew <= 0) return place;
  IMAGE_NT_HEADERS headers;
  std::memcpy(&headers, image + dos.e_lfanew, sizeof headers);
  if (headers.Signature != IMAGE_NT_SIGNATURE) return place;
  const std::size_t tableStart = static_cast<std::size_t>(dos.e_lfanew) + offsetof(IMAGE_NT_HEADERS, OptionalHeader) +
                                 headers.FileHeader.SizeOfOptionalHeader;
  const std::size_t count = headers.FileHeader.NumberOfSections;
  const std::size_t leadingLength = tableStart + count * sizeof(IMAGE_SECTION_HEADER);
  if (leadingLength > headers.OptionalHeader.SizeOfHeaders) return place;

  const auto wanted = reinterpret_cast<std::uintptr_t>(address);
  const auto base = reinterpret_cast<std::uintptr_t>(image);
  if (wanted < base) return place;
  const std::uintptr_t relative = wanted - base;
  for (std::size_t index = 0; index < count; ++index) {
    IMAGE_SECTION_HEADER section;
    std::memcpy(&section, image + tableStart + index * sizeof section, sizeof section);
    // Only the bytes the file holds and the image shows: the zeroed tail of a section has no
    // place in the file, and the file's padding after a section is not loaded.
    const DWORD loaded = section.Misc.VirtualSize == 0 ? section.SizeOfRawData
                                                       : std::min(section.SizeOfRawData, section.Misc.VirtualSize);
    if (relative < section.VirtualAddress || relative - section.VirtualAddress >= loaded) continue;
    place.Known = true;
    place.FileOffset = static_cast<std::int64_t>(section.PointerToRawData + (relative - section.VirtualAddress));
    place.LeadingBytes = std::string_view(reinterpret_cast<const char*>(image), leadingLength);
    return place;
  }
  return place;
}

}  // namespace krono
