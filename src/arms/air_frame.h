#pragma once

namespace quarn {

// The performance of a plane type, copied into every aircraft at launch.
struct AirFrame {
  double hp = 180.0;
  double speed = 140.0;  // m/s
  double turn = 0.7;     // rad/s
  double alt = 450.0;    // m above ground
  int flares = 6;
  int chaff = 6;
  double fuel = 90.0;   // s of flight
  double rearm = 30.0;  // s
  double stealth = 1.0;
};

}  // namespace quarn
