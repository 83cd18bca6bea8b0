#pragma once
// The real web client: every transfer on one libcurl multi handle, advanced
// once per frame by Poll without waiting.

#include <memory>

#include "platform/Web.h"

namespace eng {

std::unique_ptr<IWebClient> MakeWebClient();

}  // namespace eng
