#pragma once
// Whether the track's props, obstacles and pickups may answer the car now.

namespace cars::track {

// False in the garage and the car list, which show the same car, and after the finish, where the
// auto-pilot drives on and must meet nothing.
bool PropsLive();

} // namespace cars::track
