#pragma once
// Every shared-value type in one include: variables, channels, lists,
// references and callback lists.

#include "platform/shared/channel.h"
#include "platform/shared/listener_list.h"
#include "platform/shared/reference.h"
#include "platform/shared/shared_list.h"
#include "platform/shared/shared_variable.h"
