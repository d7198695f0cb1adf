// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/user_environment.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "platform/windows/wide_text.h"

namespace krono {
namespace {

constexpr wchar_t kEnvironmentKey[] = L"Environment";

// The key of the user's variables, open for reading and writing; closes itself.
struct EnvironmentKey {
  HKEY Key = nullptr;
  EnvironmentKey() = default;
  EnvironmentKey(const EnvironmentKey&) = delete;
  EnvironmentKey& operator=(const EnvironmentKey&) = delete;
  ~EnvironmentKey() {
    if (Key != nullptr) ::RegCloseKey(Key);
  }
};

// Opens the key for writing; a user without one yet gets it made.
bool OpenEnvironmentKeyToWrite(EnvironmentKey& key) {
  return ::RegCreateKeyExW(HKEY_CURRENT_USER, kEnvironmentKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                           KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key.Key, nullptr) == ERROR_SUCCESS;
}

const wchar_t* WideName(const std::u16string& name) { return reinterpret_cast<const wchar_t*>(name.c_str()); }

}  // namespace

UserVariable ReadUserVariable(const std::u16string& name) {
  EnvironmentKey key;
  const LSTATUS opened = ::RegOpenKeyExW(HKEY_CURRENT_USER, kEnvironmentKey, 0, KEY_QUERY_VALUE, &key.Key);
  if (opened == ERROR_FILE_NOT_FOUND) return UserVariable{VariableKind::Absent, {}};
  if (opened != ERROR_SUCCESS) return UserVariable{VariableKind::Unreadable, {}};
  // The value's size is asked first and the value read into a buffer of that size; when it
  // grew in between, the read is made again with the larger size.
  std::vector<BYTE> data;
  DWORD type = REG_NONE;
  for (;;) {
    DWORD size = 0;
    LSTATUS status = ::RegQueryValueExW(key.Key, WideName(name), nullptr, &type, nullptr, &size);
    if (status == ERROR_FILE_NOT_FOUND) return UserVariable{VariableKind::Absent, {}};
    if (status != ERROR_SUCCESS) return UserVariable{VariableKind::Unreadable, {}};
    data.assign(static_cast<std::size_t>(size) + sizeof(wchar_t), 0);
    DWORD got = size + static_cast<DWORD>(sizeof(wchar_t));
    status = ::RegQueryValueExW(key.Key, WideName(name), nullptr, &type, data.data(), &got);
    if (status == ERROR_MORE_DATA) continue;
    if (status != ERROR_SUCCESS) return UserVariable{VariableKind::Unreadable, {}};
    data.resize(got);
    break;
  }
  if ((type != REG_SZ && type != REG_EXPAND_SZ) || data.size() % sizeof(char16_t) != 0) {
    return UserVariable{VariableKind::Unreadable, {}};
  }
  std::u16string text(data.size() / sizeof(char16_t), u'\0');
  std::memcpy(text.data(), data.data(), data.size());
  // The text ends at the terminating null the system usually keeps; a null before it would
  // end the text for every program that reads it, and cannot be written back as it is.
  if (!text.empty() && text.back() == u'\0') text.pop_back();
  if (text.find(u'\0') != std::u16string::npos) return UserVariable{VariableKind::Unreadable, {}};
  return UserVariable{type == REG_EXPAND_SZ ? VariableKind::Expandable : VariableKind::Plain, std::move(text)};
}

bool WriteUserVariable(const std::u16string& name, const std::u16string& text, VariableKind kind) {
  if (kind != VariableKind::Plain && kind != VariableKind::Expandable) return false;
  // The size, terminating null included, must fit the system's count of bytes.
  if (text.size() >= std::numeric_limits<DWORD>::max() / sizeof(char16_t) - 1) return false;
  EnvironmentKey key;
  if (!OpenEnvironmentKeyToWrite(key)) return false;
  const auto size = static_cast<DWORD>((text.size() + 1) * sizeof(char16_t));
  return ::RegSetValueExW(key.Key, WideName(name), 0, kind == VariableKind::Expandable ? REG_EXPAND_SZ : REG_SZ,
                          reinterpret_cast<const BYTE*>(text.c_str()), size) == ERROR_SUCCESS;
}

bool RemoveUserVariable(const std::u16string& name) {
  EnvironmentKey key;
  const LSTATUS opened = ::RegOpenKeyExW(HKEY_CURRENT_USER, kEnvironmentKey, 0, KEY_SET_VALUE, &key.Key);
  if (opened == ERROR_FILE_NOT_FOUND) return true;
  if (opened != ERROR_SUCCESS) return false;
  const LSTATUS status = ::RegDeleteValueW(key.Key, WideName(name));
  return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

void AnnounceEnvironmentChange() {
  DWORD_PTR answer = 0;
  static_cast<void>(::SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0,
                                          reinterpret_cast<LPARAM>(L"Environment"), SMTO_ABORTIFHUNG, 5000, &answer));
}

}  // namespace krono
