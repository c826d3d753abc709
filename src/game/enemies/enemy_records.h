// EnemyRecords: loads the record of an enemy kind and checks it first, so a kind whose record
// is missing, is not an enemy record, or has a field that cannot be read is reported once by
// path and field and plays as the soldier instead of with half its settings.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "game/enemies/enemies_fwd.h"

namespace tarvik {

class EnemyRecords {
public:
    static constexpr const char* FOLDER = "resources/enemies";
    /// The kind every faulty kind falls back to.
    static constexpr const char* FALLBACK_ID = "soldier";

    /// "resources/enemies/<id>".
    static std::string path_of(std::string_view id);
    /// The checked record at `path`; the soldier's record after an error line when it is
    /// faulty; null only when the soldier's record itself is unusable.
    static std::shared_ptr<EnemyData> load(std::string_view path);
    /// Empty when the record file at `path` exists and every field fits its setting; else
    /// what is wrong, naming the field.
    static std::string fault(std::string_view path);

private:
    static std::shared_ptr<EnemyData> _load_checked(std::string_view path);
};

}  // namespace tarvik
