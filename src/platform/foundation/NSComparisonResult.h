// The three-way result of the phone's compare: operations.
#pragma once

enum NSComparisonResult { NSOrderedAscending = -1, NSOrderedSame = 0, NSOrderedDescending = 1 };
