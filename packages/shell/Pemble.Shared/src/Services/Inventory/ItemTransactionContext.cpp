/*
 * Describes the circumstances of an item transaction, such as its reference, game round and
 * feature, as an object shared read-only after it is built. Values are collected in a builder,
 * whose Build creates the finished context. To vary an existing context, NewBuilder gives a
 * builder filled with its values, and the original stays as it was.
 */
#include "Pemble/Shared/Services/Inventory/ItemTransactionContext.hpp"

namespace Pemble::Shared {

ItemTransactionContext::ItemTransactionContext(std::optional<std::string> txnRef, const std::int64_t gameRoundId,
                                               const std::int32_t feature, std::optional<std::string> featureDetails,
                                               std::optional<std::string> progression,
                                               std::optional<std::string> details, const std::int32_t durationSeconds)
    : txnRef(std::move(txnRef)),
      gameRoundId(gameRoundId),
      feature(feature),
      featureDetails(std::move(featureDetails)),
      progression(std::move(progression)),
      details(std::move(details)),
      durationSeconds(durationSeconds) {}

// For a context with round 7, NewBuilder().DurationSeconds(30).Build() gives a second context with
// round 7 and 30 seconds. A field added to the class must be copied here too, or it would silently
// fall back to the builder's default.
ItemTransactionContext::Builder ItemTransactionContext::NewBuilder() const {
    Builder builder;
    builder.TxnRef(txnRef)
        .GameRoundId(gameRoundId)
        .GameFeature(feature)
        .FeatureDetails(featureDetails)
        .Progression(progression)
        .Details(details)
        .DurationSeconds(durationSeconds);
    return builder;
}

// Like the other setters, it overwrites any earlier value and returns the same builder for
// chaining. Passing nullopt clears a text that NewBuilder had copied.
ItemTransactionContext::Builder& ItemTransactionContext::Builder::TxnRef(std::optional<std::string> value) {
    txnRef_ = std::move(value);
    return *this;
}

ItemTransactionContext::Builder& ItemTransactionContext::Builder::GameRoundId(const std::int64_t value) {
    gameRoundId_ = value;
    return *this;
}

ItemTransactionContext::Builder& ItemTransactionContext::Builder::GameFeature(const std::int32_t value) {
    feature_ = value;
    return *this;
}

ItemTransactionContext::Builder& ItemTransactionContext::Builder::FeatureDetails(std::optional<std::string> value) {
    featureDetails_ = std::move(value);
    return *this;
}

ItemTransactionContext::Builder& ItemTransactionContext::Builder::Progression(std::optional<std::string> value) {
    progression_ = std::move(value);
    return *this;
}

ItemTransactionContext::Builder& ItemTransactionContext::Builder::Details(std::optional<std::string> value) {
    details_ = std::move(value);
    return *this;
}

ItemTransactionContext::Builder& ItemTransactionContext::Builder::DurationSeconds(const std::int32_t value) {
    durationSeconds_ = value;
    return *this;
}

// The constructor is private, so make_shared cannot reach it.
std::shared_ptr<const ItemTransactionContext> ItemTransactionContext::Builder::Build() const {
    // The fields are copied, not moved, so the builder keeps its values and can build further
    // contexts; later changes to it do not reach those already built.
    return std::shared_ptr<const ItemTransactionContext>(new ItemTransactionContext(
        txnRef_, gameRoundId_, feature_, featureDetails_, progression_, details_, durationSeconds_));
}

}  // namespace Pemble::Shared
