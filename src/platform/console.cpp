#include "platform/console.h"

namespace platform {

void Console::enter_graphics_mode() {
  graphics_.clear();
  mode_ = ScreenMode::Graphics;
}

void Console::enter_text_mode() {
  // A mode switch clears the screen in the default colours, white on black.
  text_.set_window(1, kTextRows);
  text_.set_color(7, 0);
  text_.clear();
  text_.locate(1, 1, text_.cursor_visible());
  mode_ = ScreenMode::Text;
}

}  // namespace platform
