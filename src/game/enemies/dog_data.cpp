/*
 * Publishes the values that DogData adds to the enemy record, which the dog's states read through
 * DogState's accessors.
 */
#include "game/enemies/dog_data.h"

namespace tarvik {

DogData::DogData() = default;
DogData::~DogData() = default;

void DogData::bind(ClassBuilder<DogData>& b) {
    b.property("charge_distance", &DogData::charge_distance)
        .property("charge_max_time", &DogData::charge_max_time)
        .property("growl_squash", &DogData::growl_squash)
        .property("brake", &DogData::brake);
}

}  // namespace tarvik
