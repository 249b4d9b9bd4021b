#pragma once

namespace sw {

// The double with the fewest decimal digits that reads back as this float, so 0.1f is written
// to JSON as 0.1 rather than 0.10000000149011612, and still loads as the same float.
double jsonFloat(float value);

}  // namespace sw
