// Makes the test pages known by name to the object templates a test scene is authored in, before
// any of them has been made.
#pragma once

namespace client {

void RegisterTestPageTypes();

}  // namespace client
