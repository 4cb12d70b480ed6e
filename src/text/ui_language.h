// The language of the captions and messages: Japanese exactly when the
// user's default locale identifier is 1041, English otherwise. Decided once
// per run by the settings loading.
#pragma once

namespace vorkelan {

enum class TUiLanguage { English, Japanese };

}  // namespace vorkelan
