#include "host/DesktopHost.h"
#include <SDL.h>
#include <cstdio>
#include "audio/MicrophoneSource.h"
#include "graphics/FrameBuffer.h"

namespace {
constexpr double kFrameInterval = 1.0 / 60;
// Tilt from the arrow keys, in g: a gentle lean, or a hard jolt with Shift held.
constexpr double kLean = 0.5;
constexpr double kJolt = 2.0;
}  // namespace

void DesktopHost::updateTilt() {
  const Uint8* keys = SDL_GetKeyboardState(nullptr);
  const double amount = (SDL_GetModState() & KMOD_SHIFT) ? kJolt : kLean;
  double x = 0, y = 0;
  if (keys[SDL_SCANCODE_LEFT]) x -= amount;
  if (keys[SDL_SCANCODE_RIGHT]) x += amount;
  if (keys[SDL_SCANCODE_UP]) y += amount;
  if (keys[SDL_SCANCODE_DOWN]) y -= amount;
  // Lying flat, face up, the phone feels -1 g on z.
  session_.tilt(x, y, -1.0);
}

int DesktopHost::run() {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "kvorra: cannot open a window: %s\n", SDL_GetError());
    return 1;
  }
  const int scale = session_.options().scale >= 2 ? 2 : 1;
  SDL_Window* window = SDL_CreateWindow("Kvorra", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 320 * scale,
                                        480 * scale, 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                                      320 * scale, 480 * scale)
                                  : nullptr;
  if (!texture) {
    std::fprintf(stderr, "kvorra: cannot open a window: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }

  // The real microphone; without a capture device the phone has no audio input.
  session_.setAudioInput(std::make_shared<MicrophoneSource>());
  session_.launch();
  double nextFrame = session_.now();
  bool running = true;
  while (running) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      const CGPoint point = CGPointMake(static_cast<CGFloat>(event.button.x) / scale,
                                        static_cast<CGFloat>(event.button.y) / scale);
      switch (event.type) {
        case SDL_QUIT:
          running = false;
          break;
        case SDL_MOUSEBUTTONDOWN:
          if (event.button.button == SDL_BUTTON_LEFT) {
            mouseDown_ = true;
            session_.touch(UITouchPhase::Began, point);
          }
          break;
        case SDL_MOUSEBUTTONUP:
          if (event.button.button == SDL_BUTTON_LEFT && mouseDown_) {
            mouseDown_ = false;
            session_.touch(UITouchPhase::Ended, point);
          }
          break;
        case SDL_MOUSEMOTION:
          if (mouseDown_) {
            session_.touch(UITouchPhase::Moved, CGPointMake(static_cast<CGFloat>(event.motion.x) / scale,
                                                            static_cast<CGFloat>(event.motion.y) / scale));
          }
          break;
        case SDL_TEXTINPUT:
          // Typing goes to the text field that has the on-screen keyboard, if any.
          session_.type(event.text.text);
          break;
        case SDL_KEYDOWN:
          if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) {
            session_.pressReturn();
          } else if (event.key.keysym.sym == SDLK_BACKSPACE) {
            session_.deleteBackward();
          }
          updateTilt();
          break;
        case SDL_KEYUP:
          updateTilt();
          break;
        default:
          break;
      }
    }
    if (!running) break;
    session_.waitAndRun(std::max(0.0, nextFrame - session_.now()));
    if (session_.now() >= nextFrame) {
      FrameBuffer& frame = session_.compose();
      SDL_UpdateTexture(texture, nullptr, frame.data(), frame.stride());
      SDL_RenderClear(renderer);
      SDL_RenderCopy(renderer, texture, nullptr, nullptr);
      SDL_RenderPresent(renderer);
      nextFrame = session_.now() + kFrameInterval;
    }
  }
  session_.terminate();
  session_.setAudioInput(nullptr);  // before SDL goes
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
