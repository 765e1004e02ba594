#pragma once

#include "ui/platform.h"

namespace fw::qt {

// The per-user settings store on QSettings: one settings file per application name (the
// organisation and application are both that name), a group per section.
class QtSettingsStore : public ui::SettingsStore {
  public:
    std::string read(const std::string& application, const std::string& section,
                     const std::string& key, const std::string& defaultValue) override;
    void write(const std::string& application, const std::string& section, const std::string& key,
               const std::string& value) override;
};

}  // namespace fw::qt
