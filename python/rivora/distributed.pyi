import os
from typing import Any, Iterable, List, Optional, Union

from . import FetchResult as FetchResult

def partition(sources: Iterable[str], partitions: int) -> List[List[str]]: ...
def crawl(
    sources: Iterable[str],
    *,
    client: Any,
    partitions: Optional[int] = ...,
    jobs: int = ...,
    per_host: int = ...,
    cache: Union[str, os.PathLike[str], None] = ...,
    new: bool = ...,
    due: bool = ...,
    timeout: float = ...,
) -> Any: ...
