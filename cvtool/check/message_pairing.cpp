#include "cvtool/check/message_pairing.h"

#include <algorithm>

namespace cvtool {

// Place by place, the surplus of the longer file at its end.
MessagePairing pair_messages(std::span<const MessageShape> reference,
                             std::span<const MessageShape> translation) {
  MessagePairing pairing;
  const std::size_t common = std::min(reference.size(), translation.size());
  for (std::size_t i = 0; i < common; ++i) pairing.steps.push_back({PairKind::kPaired, i, i});
  for (std::size_t i = common; i < reference.size(); ++i) {
    pairing.steps.push_back({PairKind::kMissing, i, translation.size()});
  }
  for (std::size_t j = common; j < translation.size(); ++j) {
    pairing.steps.push_back({PairKind::kExtra, reference.size(), j});
  }
  return pairing;
}

}  // namespace cvtool
