#pragma once
// Game-wide access to the preference store the engine has bound. With none bound, gets return their
// default and sets are dropped (warned about once).
#include <filesystem>
#include <string>
#include <string_view>

class PrefsStore;

class Prefs {
 public:
  // Makes `store` the current one (nullptr unbinds). The store must outlive the binding.
  static void Bind(PrefsStore* store);
  // The bound store, or nullptr.
  static PrefsStore* Current();

  // PrefsStore::GetInt on the bound store, else `def`.
  static int GetInt(std::string_view key, int def = 0);
  // PrefsStore::SetInt on the bound store.
  static void SetInt(std::string_view key, int value);
  // PrefsStore::GetFloat on the bound store, else `def`.
  static float GetFloat(std::string_view key, float def = 0);
  // PrefsStore::SetFloat on the bound store.
  static void SetFloat(std::string_view key, float value);
  // PrefsStore::GetString on the bound store, else `def`.
  static std::string GetString(std::string_view key, std::string def = "");
  // PrefsStore::SetString on the bound store.
  static void SetString(std::string_view key, std::string_view value);
  // PrefsStore::HasKey on the bound store, else false.
  static bool HasKey(std::string_view key);
  // PrefsStore::DeleteKey on the bound store.
  static void DeleteKey(std::string_view key);
  // PrefsStore::DeleteAll on the bound store.
  static void DeleteAll();
  // PrefsStore::Save on the bound store; false when none is bound.
  static bool Save();
  // PrefsStore::Flush on the bound store (the engine calls it every frame and at exit).
  static bool Flush();
  // The bound store's file (empty when none is bound), and whether it saves: files the game keeps
  // beside it follow the store's place and its lock.
  static std::filesystem::path File();
  static bool Saves();
};
