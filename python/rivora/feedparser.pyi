import datetime
import os
import time
from typing import IO, Any, Dict, Mapping, Optional, Union

from . import ParseError as ParseError

__version__: str
USER_AGENT: str
ACCEPT_HEADER: str
SANITIZE_HTML: bool
RESOLVE_RELATIVE_URIS: bool
SUPPORTED_VERSIONS: Dict[str, str]

class FeedParserDict(Dict[str, Any]):
    keymap: Dict[str, Union[str, list]]
    def __getattr__(self, key: str) -> Any: ...
    def get(self, key: str, default: Any = ...) -> Any: ...
    def has_key(self, key: object) -> bool: ...

def parse(
    url_file_stream_or_string: Union[str, bytes, "os.PathLike[str]", IO[bytes]],
    etag: Optional[str] = ...,
    modified: Union[str, datetime.datetime, time.struct_time, None] = ...,
    agent: Optional[str] = ...,
    request_headers: Optional[Mapping[str, str]] = ...,
    response_headers: Optional[Mapping[str, str]] = ...,
    resolve_relative_uris: Optional[bool] = ...,
    sanitize_html: Optional[bool] = ...,
) -> FeedParserDict: ...
