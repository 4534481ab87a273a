// Registers the icons compiled into the remote library.
#pragma once

void registerRemoteResources();
