// Result codes shared by background tasks and by memory items' loads. A load
// answers 0, 2, 3 or 5; a task reports 0, 1, 2 or 3; 6 marks a result that
// has not arrived yet.
#pragma once

enum TaskStatus_e
{
    TASK_SUCCESS = 0,        // finished; for a load: the data is present
    TASK_ABORTED = 1,        // stopped on request
    TASK_OUT_OF_MEMORY = 2,  // an allocation failed; freeing memory may help
    TASK_FAILED = 3,         // cannot be done (no source, file error, mismatch)
    TASK_NOT_SUPPORTED = 5,  // the reader does not handle this data
    TASK_PENDING = 6         // no result yet
};
