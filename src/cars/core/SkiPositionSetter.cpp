/*
 * Seeds the records with x 0 and no override, and looks them up by prefix, so "12_Sled(Clone)"
 * finds "12_Sled"; if several keys fit, the earlier record wins.
 */
#include "src/cars/core/SkiPositionSetter.h"

namespace cars::core {

SkiPositionSetter::SkiPositionSetter() {
    for (const char* key : {"01_Crystal", "02_Christmas tree", "03_RedTruckSleigh", "04_Candy", "05_Rocket", "06_Violet",
                            "07_Deer", "08_Penguin", "09_Snowman", "11_RedSleigh", "12_Sled"})
        skiData.push_back({0, key, false});
}

const SkiData* SkiPositionSetter::Find(const std::string& carName) const {
    for (const SkiData& data : skiData)
        if (carName.starts_with(data.carKey)) return &data;
    return nullptr;
}

} // namespace cars::core
