/*
 * Forwards preference calls to one bound store. Without a store, reads return the caller's
 * default, while changes and Save go through Writable, which warns and drops them. The binding is
 * process-wide state with no locking of its own.
 */
#include "platform/prefs/prefs.h"

#include "platform/log/log.h"
#include "platform/prefs/prefs_store.h"

namespace {
// Not owned: nothing here deletes it, so it must outlive its binding.
PrefsStore* g_store = nullptr;
bool g_warned = false;

// The bound store for a write, or nullptr after warning (once per binding) that it is dropped.
PrefsStore* Writable(std::string_view what, std::string_view key) {
  if (g_store) return g_store;
  if (!g_warned) {
    g_warned = true;
    Log::Warning("Prefs: no store bound, dropping " + std::string(what) + " '" + std::string(key) +
                 "' and any further changes");
  }
  return nullptr;
}
}  // namespace

void Prefs::Bind(PrefsStore* store) {
  g_store = store;
  // Rearms the warning, so each binding, including one to nullptr, can warn once more.
  g_warned = false;
}

PrefsStore* Prefs::Current() { return g_store; }

int Prefs::GetInt(std::string_view key, int def) { return g_store ? g_store->GetInt(key, def) : def; }

void Prefs::SetInt(std::string_view key, int value) {
  if (PrefsStore* s = Writable("SetInt", key)) s->SetInt(key, value);
}

float Prefs::GetFloat(std::string_view key, float def) {
  return g_store ? g_store->GetFloat(key, def) : def;
}

void Prefs::SetFloat(std::string_view key, float value) {
  if (PrefsStore* s = Writable("SetFloat", key)) s->SetFloat(key, value);
}

std::string Prefs::GetString(std::string_view key, std::string def) {
  // def is moved only in the branch that has a store; the other returns it unchanged.
  return g_store ? g_store->GetString(key, std::move(def)) : def;
}

void Prefs::SetString(std::string_view key, std::string_view value) {
  if (PrefsStore* s = Writable("SetString", key)) s->SetString(key, value);
}

bool Prefs::HasKey(std::string_view key) { return g_store && g_store->HasKey(key); }

void Prefs::DeleteKey(std::string_view key) {
  if (PrefsStore* s = Writable("DeleteKey", key)) s->DeleteKey(key);
}

void Prefs::DeleteAll() {
  if (PrefsStore* s = Writable("DeleteAll", "*")) s->DeleteAll();
}

bool Prefs::Save() {
  if (PrefsStore* s = Writable("Save", "*")) return s->Save();
  // A save without a store fails, whereas Flush below reports success because nothing can be
  // pending.
  return false;
}

bool Prefs::Flush() { return g_store ? g_store->Flush() : true; }

std::filesystem::path Prefs::File() { return g_store ? g_store->File() : std::filesystem::path(); }

// A bound store is not enough: it also needs a file path and an empty reason for saving being off.
bool Prefs::Saves() { return g_store && !g_store->File().empty() && g_store->SavingOffReason().empty(); }
