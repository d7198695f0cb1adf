#include "platform/program_image.h"

#include <cstring>
#include <elf.h>
#include <link.h>

// The linker places this symbol at the program's own ELF header when the header is part of
// a loaded segment; where it does not, the weak reference stays null.
extern "C" const ElfW(Ehdr) __ehdr_start [[gnu::weak, gnu::visibility("hidden")]];

namespace krono {

ImagePlace PlaceInProgramFile(const volatile void* address) {
  ImagePlace place;
  const ElfW(Ehdr)* header = &__ehdr_start;
  if (header == nullptr || std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0) return place;
  if (header->e_phentsize != sizeof(ElfW(Phdr))) return place;
  const auto* image = reinterpret_cast<const unsigned char*>(header);
  const auto* segments = reinterpret_cast<const ElfW(Phdr)*>(image + header->e_phoff);
  const std::size_t leadingLength = header->e_phoff + std::size_t{header->e_phnum} * sizeof(ElfW(Phdr));

  // The segment that starts at the file's first byte fixes how far the image was moved.
  const ElfW(Phdr)* first = nullptr;
  for (std::size_t index = 0; index < header->e_phnum; ++index) {
    if (segments[index].p_type == PT_LOAD && segments[index].p_offset == 0) {
      first = &segments[index];
      break;
    }
  }
  if (first == nullptr || first->p_filesz < leadingLength) return place;
  const auto bias = reinterpret_cast<std::uintptr_t>(image) - first->p_vaddr;

  const auto wanted = reinterpret_cast<std::uintptr_t>(address);
  for (std::size_t index = 0; index < header->e_phnum; ++index) {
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
