#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "import/import_losses.h"

namespace kelbra::import {

// How often a text is made a piece: once for each distinct place and piece text,
// its losses counted again at each use, or at each use anew (the plain way the
// other is held equal to).
enum class Resolving { OnceEachText, EachUse };

// What a text of the file came to the first time it was resolved, with what that
// cost, so that each further use of the same text takes the result and counts the
// same losses again, for its own person, without the work. A file names the same
// few places and names over and over. A resolution may only be remembered where
// the same text always comes to the same result.
template <typename Result>
class ResolvedTexts {
 public:
  explicit ResolvedTexts(Resolving resolving) : resolving_(resolving) {}

  // resolve(Losses&) -> Result, counting its losses in the ledger it is given.
  // The result holds until the next get.
  template <typename Resolve>
  const Result& get(std::string_view text, Losses& losses, Resolve resolve) {
    if (resolving_ == Resolving::EachUse) return latest_ = resolve(losses);
    const auto found = known_.find(text);
    if (found != known_.end()) {
      losses.addAll(found->second.losses);
      return found->second.result;
    }
    Losses recorded;
    recorded.listEntries();
    Known known{resolve(recorded), recorded.entries()};
    losses.addAll(known.losses);
    return known_.emplace(text, std::move(known)).first->second.result;
  }

 private:
  struct Known {
    Result result;
    std::vector<LossEntry> losses;  // in the order they were counted
  };

  // Looked up by a view, kept as a copy: the text looked up may be gone by the next use.
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept {
      return std::hash<std::string_view>()(text);
    }
  };

  Resolving resolving_;
  Result latest_{};  // what the way that resolves each use anew gave last
  std::unordered_map<std::string, Known, TextHash, std::equal_to<>> known_;
};

}  // namespace kelbra::import
