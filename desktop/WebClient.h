#pragma once
// The real web client: every transfer on one libcurl multi handle, run by a
// thread of its own that sleeps on the sockets; Poll, once per frame, hands
// over progress and finished transfers without waiting.

#include <memory>

#include "platform/Web.h"

namespace eng {

std::unique_ptr<IWebClient> MakeWebClient();

}  // namespace eng
