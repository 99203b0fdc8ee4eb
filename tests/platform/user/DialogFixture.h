// A fresh platform for dialog tests: a 640 by 480 screen, no templates,
// and helpers that write templates and press keys.
#pragma once

#include "platform/backend/Framebuffer.h"
#include "platform/gdi/Objects.h"
#include "platform/user/Dialog.h"
#include "platform/user/Resources.h"
#include "tests/support/PlatformFixture.h"

#include <initializer_list>

namespace testsupport {

class DialogFixture : public PlatformFixture {
 protected:
  void SetUp() override {
    PlatformFixture::SetUp();
    ResetGdi();
    ResetDialogTemplates();
    ResetResources();
    ScreenFramebuffer().Resize(640, 480);
  }
  void TearDown() override {
    ResetDialogTemplates();
    PlatformFixture::TearDown();
  }

  static DialogTemplate Template(const char* name, DWORD style, std::initializer_list<DialogItemTemplate> items,
                                 int cx = 160, int cy = 80) {
    DialogTemplate t;
    t.Name = name;
    t.Style = style;
    t.Cx = cx;
    t.Cy = cy;
    t.Items = items;
    return t;
  }

  // Key vk goes down and up at time at (with Alt held: a system key).
  void Press(std::uint64_t at, int vk, bool alt = false) {
    Fake->Add(at, testsupport::KeyDownEvent(vk, {.Alt = alt}));
    Fake->Add(at, testsupport::KeyUpEvent(vk, {.Alt = alt}));
  }
  void Hold(std::uint64_t at, int vk, bool down) {
    Fake->Add(at, down ? testsupport::KeyDownEvent(vk) : testsupport::KeyUpEvent(vk));
  }
  void Click(std::uint64_t at, int x, int y) {
    Fake->Add(at, MouseEvent(InputEvent::Kind::ButtonDown, x, y));
    Fake->Add(at, MouseEvent(InputEvent::Kind::ButtonUp, x, y));
  }
};

}  // namespace testsupport
