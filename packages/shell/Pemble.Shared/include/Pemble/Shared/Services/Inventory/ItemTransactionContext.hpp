#pragma once
// What an item change was for: transaction reference, game round, feature and its
// details, progression, free details, duration. Immutable; made with a Builder. The
// inventory carries a context into the change record without reading it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Pemble::Shared {

class ItemTransactionContext {
public:
    class Builder;

    // A builder holding this context's seven values.
    Builder NewBuilder() const;

    const std::optional<std::string> txnRef;
    const std::int64_t gameRoundId;
    // -1 when not set.
    const std::int32_t feature;
    const std::optional<std::string> featureDetails;
    const std::optional<std::string> progression;
    const std::optional<std::string> details;
    const std::int32_t durationSeconds;

private:
    ItemTransactionContext(std::optional<std::string> txnRef, std::int64_t gameRoundId, std::int32_t feature,
                           std::optional<std::string> featureDetails, std::optional<std::string> progression,
                           std::optional<std::string> details, std::int32_t durationSeconds);
};

// A new builder holds no texts, round id 0, feature -1 and duration 0. Setters return the
// builder for chaining; Build copies the current values, so later setters leave contexts
// already built alone.
class ItemTransactionContext::Builder {
public:
    Builder() = default;

    Builder& TxnRef(std::optional<std::string> value);
    Builder& GameRoundId(std::int64_t value);
    Builder& GameFeature(std::int32_t value);
    Builder& FeatureDetails(std::optional<std::string> value);
    Builder& Progression(std::optional<std::string> value);
    Builder& Details(std::optional<std::string> value);
    Builder& DurationSeconds(std::int32_t value);

    std::shared_ptr<const ItemTransactionContext> Build() const;

private:
    friend class ItemTransactionContext;

    std::optional<std::string> txnRef_;
    std::int64_t gameRoundId_ = 0;
    std::int32_t feature_ = -1;
    std::optional<std::string> featureDetails_;
    std::optional<std::string> progression_;
    std::optional<std::string> details_;
    std::int32_t durationSeconds_ = 0;
};

// A change's context, or none.
using ItemTransactionContextPtr = std::shared_ptr<const ItemTransactionContext>;

}  // namespace Pemble::Shared
