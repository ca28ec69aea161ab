unit Shapes;

interface

type
  TShape = class
  public
    procedure Zoom(Factor: Double);
    procedure Draw;
    function Area: Double;
  end;

implementation

procedure TShape.Zoom(Factor: Double);
begin
end;

procedure TShape.Draw;
begin
end;

function TShape.Area: Double;
begin
  Result := 0;
end;

end.
