#pragma once
// The vertical scales the charts place values with. All y values are measured from the
// top of the frame.

namespace olva {

// Deviation scale: the baseline B is the average, one average above it reaches the top
// edge: y = round(B - B / average * d). With an average of 0 or less a positive deviation
// lies above every edge and a negative one below (no division by zero).
int DeviationY(double deviation, double average, int baseline);

// Holding rule of bars and markers: a top above heldTop is held there, a bottom below
// heldBottom likewise.
int HoldY(int y, int heldTop, int heldBottom);

// Line-balance scale: 1 µA is 1 % of the height, nothing held.
int BalanceY(double deviation, int baseline, int height);

// Absolute microampere scale of the Ryodoraku chart: 0 ... 150 µA over the height.
int MicroAmpY(double microAmps, int height);

}  // namespace olva
