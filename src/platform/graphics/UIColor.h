// An RGBA colour with components 0..1.
#pragma once

struct UIColor {
  float red = 0, green = 0, blue = 0, alpha = 0;
  bool operator==(const UIColor&) const = default;

  static UIColor colorWithRed(float r, float g, float b, float a) { return {r, g, b, a}; }
  static UIColor colorWithWhite(float w, float a) { return {w, w, w, a}; }
  static UIColor blackColor() { return {0, 0, 0, 1}; }
  static UIColor whiteColor() { return {1, 1, 1, 1}; }
  static UIColor clearColor() { return {0, 0, 0, 0}; }
  static UIColor redColor() { return {1, 0, 0, 1}; }
  static UIColor greenColor() { return {0, 1, 0, 1}; }
  static UIColor blueColor() { return {0, 0, 1, 1}; }
  static UIColor yellowColor() { return {1, 1, 0, 1}; }
  static UIColor grayColor() { return {0.5f, 0.5f, 0.5f, 1}; }
  static UIColor darkGrayColor() { return {1.0f / 3, 1.0f / 3, 1.0f / 3, 1}; }
  static UIColor lightGrayColor() { return {2.0f / 3, 2.0f / 3, 2.0f / 3, 1}; }
  static UIColor orangeColor() { return {1, 0.5f, 0, 1}; }
};
