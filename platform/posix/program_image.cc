// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/program_image.h"

#include <cstring>
#include <elf.h>
#include <link.h>
#include <sys/auxv.h>

namespace krono {

ImagePlace PlaceInProgramFile(const volatile void* address) {
  ImagePlace place;
  // The system tells every program where its own table of segments was loaded; everything
  // else is found from there. Without that table's own entry the image cannot be placed.
  const unsigned long tableAddress = ::getauxval(AT_PHDR);
  const unsigned long count = ::getauxval(AT_PHNUM);
  if (tableAddress == 0 || count == 0 || ::getauxval(AT_PHENT) != sizeof(ElfW(Phdr))) return place;
  const auto* segments = reinterpret_cast<const ElfW(Phdr)*>(tableAddress);

  const ElfW(Phdr)* table = nullptr;
  const ElfW(Phdr)* first = nullptr;  // the segment that starts at the file's first byte
  for (unsigned long index = 0; index < count; ++index) {
    if (segments[index].p_type == PT_PHDR && table == nullptr) table = &segments[index];
    if (segments[index].p_type == PT_LOAD && segments[index].p_offset == 0 && first == nullptr) {
      first = &segments[index];
    }
  }
  if (table == nullptr || first == nullptr) return place;
  const std::uintptr_t bias = tableAddress - table->p_vaddr;  // how far the image was moved

  const auto* image = reinterpret_cast<const unsigned char*>(bias + first->p_vaddr);
  ElfW(Ehdr) header;
  std::memcpy(&header, image, sizeof header);
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_phnum != count) return place;
  const std::size_t leadingLength = header.e_phoff + std::size_t{header.e_phnum} * sizeof(ElfW(Phdr));
  if (first->p_filesz < leadingLength) return place;

  const auto wanted = reinterpret_cast<std::uintptr_t>(address);
  for (unsigned long index = 0; index < count; ++index) {
    const ElfW(Phdr)& segment = segments[index];
    if (segment.p_type != PT_LOAD) continue;
    const std::uintptr_t start = bias + segment.p_vaddr;
    // Only the bytes the file holds: the zeroed tail of a segment has no place in it.
    if (wanted < start || wanted - start >= segment.p_filesz) continue;
    place.Known = true;
    place.FileOffset = static_cast<std::int64_t>(segment.p_offset + (wanted - start));
    place.LeadingBytes = std::string_view(reinterpret_cast<const char*>(image), leadingLength);
    return place;
  }
  return place;
}

}  // namespace krono
