/*
 * Translates between item types and categories through two hand-filled tables, built on the first
 * lookup and shared by both directions.
 */
#include "Vesk/Constants/QuorrelItems.hpp"

namespace Vesk::Constants {

const QuorrelItemTypeItemCategory::Tables& QuorrelItemTypeItemCategory::Get() {
    static const Tables tables = [] {
        Tables t;
        // Each pair is entered again in reverse below; nothing checks that the two tables agree.
        t.typeToCategory.emplace(QuorrelItemType::QuorrelOneLife, QuorrelItemCategory::quorrelLives);
        t.typeToCategory.emplace(QuorrelItemType::QuorrelCurrency, QuorrelItemCategory::quorrelCurrency);
        // A further type of this category belongs inside this vector, since a second emplace under
        // the same key is ignored.
        t.categoryToItemTypes.emplace(QuorrelItemCategory::quorrelLives,
                                      std::vector<QuorrelItemType>{QuorrelItemType::QuorrelOneLife});
        t.categoryToItemTypes.emplace(QuorrelItemCategory::quorrelCurrency,
                                      std::vector<QuorrelItemType>{QuorrelItemType::QuorrelCurrency});
        return t;
    }();
    return tables;
}

QuorrelItemCategory QuorrelItemTypeItemCategory::ForType(QuorrelItemType itemType) {
    // Throws std::out_of_range for an unmapped type, whereas ForCategory gives an empty list.
    return Get().typeToCategory.at(itemType);
}

std::vector<QuorrelItemType> QuorrelItemTypeItemCategory::ForCategory(QuorrelItemCategory itemCategory) {
    const auto& table = Get().categoryToItemTypes;
    const auto found = table.find(itemCategory);
    return found == table.end() ? std::vector<QuorrelItemType>{} : found->second;
}

}  // namespace Vesk::Constants
