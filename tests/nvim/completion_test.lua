-- The user's code snippets come in completion: the item for the typed prefix arrives, and its
-- edit puts the expanded snippet in place of the prefix, indented to the line.
local T = dofile(os.getenv("WF_SOURCE_DIR") .. "/tests/nvim/helpers.lua")

T.run(function()
  -- A settings folder of the test's own, holding the user's snippet file.
  local home = T.scratch .. "/home"
  local folder = home .. "/config/VellumTools/Wayfinder/11.0"
  vim.fn.mkdir(folder, "p")
  vim.fn.writefile({
    '<?xml version="1.0"?><!DOCTYPE Vlm-code-snippets><code-snippets language="Pascal">'
      .. '<snippet-type name="Tracing"><code-snippet name="Trace" code="Log(\'&lt;!classname!&gt;.'
      .. '&lt;!membername!&gt;\');\\Nif Assigned(Self) then\\N  Exit;" state="custom"/>'
      .. "</snippet-type></code-snippets>",
  }, folder .. "/PascalCodeSnippets.xml")
  vim.env.WAYFINDER_HOME = home

  local buf, client = T.open(T.copy(T.inventory .. "/Inventory.Items.pas"))
  if not client.server_capabilities.completionProvider then
    T.skip("the server does not offer completion")
  end
  local row = T.find_line(buf, "Result := ApplyDiscount(FPrice, FQuantity);")
  vim.api.nvim_buf_set_lines(buf, row, row, false, { "  Tra" })

  local result = T.request(client, "textDocument/completion", {
    textDocument = vim.lsp.util.make_text_document_params(buf),
    position = { line = row, character = 5 },
  }, buf)
  local trace
  for _, item in ipairs(result.items or result) do
    if item.label == "Trace" then trace = item end
  end
  if not trace then T.fail("no Trace item among %s", vim.inspect(result)) end
  T.eq(trace.detail, "Tracing", "detail of the item")

  vim.lsp.util.apply_text_edits({ trace.textEdit }, buf, client.offset_encoding)
  T.eq(vim.api.nvim_buf_get_lines(buf, row - 1, row + 4, false), {
    "  Result := ApplyDiscount(FPrice, FQuantity);",
    "  Log('TItem.GetPrice');",
    "  if Assigned(Self) then",
    "    Exit;",
    "end;",
  }, "lines after the completion")
end)
